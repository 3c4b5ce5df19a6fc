// One Kazelo per user and desktop: the command line as a request, the lines on the socket, the
// socket's place and protection, and the real `kazelo --search` and `kazelo --insert NAME`
// handing their request to a running window (the recording fake desktop behind it).
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "app/instance_commands.h"
#include "app/instance_request.h"
#include "app/search_window.h"
#include "app/single_instance.h"
#include "tests/app/window_fixture.h"

namespace kazelo {
namespace {

using Kind = InstanceRequest::Kind;

TEST(InstanceRequest, FromTheCommandLine) {
    const struct {
        std::vector<const char*> args;
        std::optional<InstanceRequest> request;
    } cases[] = {
        {{}, InstanceRequest{Kind::Show, {}}},
        {{"--search"}, InstanceRequest{Kind::Search, {}}},
        {{"--insert", "晴れ"}, InstanceRequest{Kind::Insert, "晴れ"}},
        {{"-platform", "xcb", "--insert", "BLACK STAR"},
         InstanceRequest{Kind::Insert, "BLACK STAR"}},
        {{"--insert"}, std::nullopt},
        {{"--insert", ""}, std::nullopt},
        {{"--insert", "a\nb"}, std::nullopt},
        {{"--search", "--insert", "x"}, std::nullopt},
        {{"--search", "--search"}, std::nullopt},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto request =
            RequestFromArguments(static_cast<int>(c.args.size()), c.args.data(), error);
        EXPECT_EQ(request, c.request) << (c.args.empty() ? "(none)" : c.args[0]);
        EXPECT_EQ(error.empty(), c.request.has_value()) << error;
    }
}

TEST(InstanceRequest, LinesReadBackAndStrangersAreRefused) {
    for (const InstanceRequest& request :
         {InstanceRequest{Kind::Show, {}}, InstanceRequest{Kind::Search, {}},
          InstanceRequest{Kind::Insert, "ヨット（リゾート）"}}) {
        const std::string line = EncodeRequest(request);
        EXPECT_TRUE(line.ends_with('\n'));
        EXPECT_EQ(DecodeRequest(line), request) << line;
    }
    EXPECT_EQ(EncodeRequest({Kind::Insert, "晴れ"}), "kazelo/1 insert 晴れ\n");
    for (const char* line : {"", "search\n", "kazelo/2 search\n", "kazelo/1 insert \n",
                             "kazelo/1 fly\n", "kazelo/1 search extra\n", "kazelo/1 show\nshow"})
        EXPECT_FALSE(DecodeRequest(line).has_value()) << line;

    EXPECT_EQ(EncodeAnswer({}), "ok\n");
    EXPECT_EQ(EncodeAnswer({false, "no\nsuch"}), "error no such\n");
    const auto error = DecodeAnswer("error nothing is named \"x\"\r\n");
    ASSERT_TRUE(error.has_value());
    EXPECT_FALSE(error->ok);
    EXPECT_EQ(error->message, "nothing is named \"x\"");
    EXPECT_TRUE(DecodeAnswer(EncodeAnswer({false, {}, true}))->closing);
    EXPECT_FALSE(DecodeAnswer("fine\n").has_value());
}

TEST(InstanceRequest, SocketPerUserAndDisplay) {
    EXPECT_EQ(InstanceSocketPath("/run/user/1000", "/tmp/kazelo-1000", "", ":0"),
              "/run/user/1000/kazelo/x11-_0.socket");
    EXPECT_EQ(InstanceSocketPath("/run/user/1000", "/tmp/kazelo-1000", "wayland-1", ":0"),
              "/run/user/1000/kazelo/wayland-wayland-1.socket");
    EXPECT_EQ(InstanceSocketPath("/run/user/1000", "/f", "/run/user/1000/wayland-2", ""),
              "/run/user/1000/kazelo/wayland-wayland-2.socket");
    EXPECT_EQ(InstanceSocketPath("", "/tmp/kazelo-1000", "", "localhost:10.0"),
              "/tmp/kazelo-1000/x11-localhost_10.0.socket");
    EXPECT_EQ(InstanceSocketPath("relative", "/tmp/kazelo-7", "", ":1"),
              "/tmp/kazelo-7/x11-_1.socket");
    EXPECT_EQ(InstanceSocketPath("/run/user/1000", "/f", "", ""), "");
}

// A window on the fake desktop listening as the running Kazelo does, in a runtime folder of the
// test's own; the real kazelo executable is the other command line.
class InstanceTest : public ShownWindowTest {
  protected:
    void SetUp() override {
        ShownWindowTest::SetUp();
        ASSERT_TRUE(runtime_.isValid());
        socket_ = QString::fromStdString(
            InstanceSocketPath(runtime_.path().toStdString(), "", "", ":kazelo-test"));
        server_ = std::make_unique<InstanceServer>(
            [this](const InstanceRequest& r) { return CarryOut(*form_, r); });
        std::string why;
        ASSERT_TRUE(server_->Listen(socket_, why)) << why;
        editor_ = desktop_.AddWindow("editor");
        desktop_.SetForeground(editor_);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return form_->Watcher()->Target().window == editor_; }));
    }

    // Runs kazelo with `args` as this desktop's command line would; its exit code, stderr in
    // `errors`. The event loop runs meanwhile: the window answers.
    int RunKazelo(const QStringList& args, QString* errors = nullptr) {
        QProcess kazelo;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":kazelo-test"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        kazelo.setProcessEnvironment(env);
        kazelo.start(QStringLiteral(KAZELO_EXE), args);
        EXPECT_TRUE(kazelo.waitForStarted(5000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return kazelo.state() == QProcess::NotRunning; }, 20000));
        if (errors) *errors = QString::fromUtf8(kazelo.readAllStandardError());
        return kazelo.exitStatus() == QProcess::NormalExit ? kazelo.exitCode() : -1;
    }

    QTemporaryDir runtime_;
    QString socket_;
    std::unique_ptr<InstanceServer> server_;
    WindowId editor_ = 0;
};

TEST_F(InstanceTest, InsertByNameGoesToTheTarget) {
    EXPECT_EQ(RunKazelo({QStringLiteral("--insert"), QStringLiteral("晴れ")}), 0);
    desktop_.RunTimers(3000);
    EXPECT_EQ(RunKazelo({QStringLiteral("--insert"), QStringLiteral("BLACK STAR")}), 0);
    desktop_.RunTimers(3000);
    EXPECT_EQ(desktop_.Pasted(editor_), (std::vector<std::string>{"\xF8\x9F", "\x81\x9A"}));
    // Recent entries, as a click's.
    EXPECT_EQ(KeyText(form_->History().Recents().front()), "symbol 819A");

    QString errors;
    EXPECT_EQ(RunKazelo({QStringLiteral("--insert"), QStringLiteral("晴")}, &errors), 1);
    EXPECT_TRUE(errors.contains(QStringLiteral("nothing is named \"晴\""))) << errors.toStdString();
    desktop_.RunTimers(3000);
    EXPECT_EQ(desktop_.Pasted(editor_).size(), 2u);
}

TEST_F(InstanceTest, SearchAndShowOpenWindows) {
    EXPECT_EQ(RunKazelo({QStringLiteral("--search")}), 0);
    ASSERT_NE(form_->Search(), nullptr);
    EXPECT_TRUE(form_->Search()->isVisible());
    EXPECT_TRUE(form_->Watcher()->Suspended());  // the target stays the editor
    form_->Search()->hide();
    form_->hide();
    EXPECT_EQ(RunKazelo({}), 0);  // a second plain kazelo shows the first one's palette
    EXPECT_TRUE(form_->isVisible());
    QString errors;
    EXPECT_EQ(RunKazelo({QStringLiteral("--insert")}, &errors), 2);
    EXPECT_TRUE(errors.contains(QStringLiteral("usage"))) << errors.toStdString();
}

// The socket is the user's alone: its folder is closed to others, and a caller of another user
// who finds a way in anyway is not served.
TEST_F(InstanceTest, OnlyTheSameUserIsServed) {
    const QByteArray folder = QFile::encodeName(QFileInfo(socket_).path());
    struct stat info {};
    ASSERT_EQ(::stat(folder.constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    if (::geteuid() != 0) GTEST_SKIP() << "another user's caller needs root to be made";

    // Opened up by hand: another user reaches the socket, and is still turned away.
    ::chmod(QFile::encodeName(runtime_.path()).constData(), 0755);
    ::chmod(folder.constData(), 0755);
    ::chmod(QFile::encodeName(socket_).constData(), 0777);
    const QByteArray path = QFile::encodeName(socket_);
    const std::string request = EncodeRequest({Kind::Insert, "晴れ"});
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(10);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.constData());
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) ::_exit(11);
        if (::write(fd, request.data(), request.size()) < 0) ::_exit(12);
        char answer[64];
        const ssize_t n = ::read(fd, answer, sizeof answer);  // the server hangs up
        ::_exit(n <= 0 ? 0 : 13);
    }
    ASSERT_GT(child, 0);
    int status = -1;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 10000));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: setuid, 11: connect, 12: write, 13: answered";
    desktop_.RunTimers(3000);
    EXPECT_TRUE(desktop_.Pasted(editor_).empty());
}

// A socket left by a Kazelo that died is taken over; one that answers is not.
TEST_F(InstanceTest, DeadSocketsAreReplacedLiveOnesKept) {
    InstanceServer second([](const InstanceRequest&) { return InstanceAnswer{}; });
    std::string why;
    EXPECT_FALSE(second.Listen(socket_, why));
    EXPECT_NE(why.find("another Kazelo"), std::string::npos) << why;

    server_.reset();  // closed: the file goes
    const QString stale = QFileInfo(socket_).path() + QStringLiteral("/x11-stale.socket");
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s",
                  QFile::encodeName(stale).constData());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);  // bound, never listened on, never removed: as a killed Kazelo leaves it
    InstanceServer third([](const InstanceRequest&) { return InstanceAnswer{}; });
    EXPECT_TRUE(third.Listen(stale, why)) << why;
}

// A folder of another user is never used.
TEST_F(InstanceTest, ForeignFolderIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a folder away";
    const QString foreign = runtime_.path() + QStringLiteral("/foreign");
    ASSERT_TRUE(QDir().mkdir(foreign));
    ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
    InstanceServer server([](const InstanceRequest&) { return InstanceAnswer{}; });
    std::string why;
    EXPECT_FALSE(server.Listen(foreign + QStringLiteral("/x.socket"), why));
    EXPECT_NE(why.find("another user"), std::string::npos) << why;
}

}  // namespace
}  // namespace kazelo
