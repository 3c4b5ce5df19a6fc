#include "app/tag_help.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace kazelo {
namespace {

// One help window per main window, made at the first need and shown again afterwards. The page
// is plain HTML with in-page links, which a text browser follows; links out of the page go to
// the desktop.
void ShowHelpWindow(QWidget* owner, const QString& path) {
    auto* window = owner->findChild<QWidget*>(QStringLiteral("TagHelpWindow"));
    auto* browser = window ? window->findChild<QTextBrowser*>() : nullptr;
    if (!browser) {
        window = new QWidget(owner, Qt::Window);
        window->setObjectName(QStringLiteral("TagHelpWindow"));
        window->resize(640, 560);
        auto* column = new QVBoxLayout(window);
        column->setContentsMargins(0, 0, 0, 0);
        browser = new QTextBrowser(window);
        browser->setOpenExternalLinks(true);
        column->addWidget(browser);
        QObject::connect(browser, &QTextBrowser::sourceChanged, window,
                         [window, browser] { window->setWindowTitle(browser->documentTitle()); });
    }
    browser->setSource(QUrl::fromLocalFile(path));
    window->setWindowTitle(browser->documentTitle());
    window->show();
    window->raise();
    window->activateWindow();
}

void ShowMissing(QWidget* owner, const QString& path) {
    auto* box =
        new QMessageBox(QMessageBox::Warning, QStringLiteral("Kazelo"),
                        QStringLiteral("タグ解説のページ「taghelp.htm」がありません。\n\n%1\n\n"
                                       "タグ解説は、Kazelo を起動したフォルダー"
                                       "（作業フォルダー）から開きます。")
                            .arg(QDir::toNativeSeparators(path)),
                        QMessageBox::Ok, owner);
    box->setObjectName(QStringLiteral("TagHelpMissing"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
}

}  // namespace

void OpenTagHelp(QWidget* owner) {
    // By its bare name, as the shell resolves it: in the current directory.
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("taghelp.htm"));
    if (!QFileInfo(path).isFile()) {
        ShowMissing(owner, path);
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path))) ShowHelpWindow(owner, path);
}

}  // namespace kazelo
