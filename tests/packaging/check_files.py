#!/usr/bin/python3
"""Checks of the shipped files that need outside tools. Exit 0 pass, 1 fail, 77 skipped.

  check_files.py help-page FILE.htm      parses as HTML without any parser message; every
                                         in-page link "#x" has its target id="x"
  check_files.py desktop FILE.desktop    desktop-file-validate reports no error or warning;
                                         the keys that start Kazelo from a menu are set
  check_files.py icons SCRIPT            the committed PNG set matches data/icon.txt
  check_files.py package BUILD_DIR SRC [WITH_GNOME]
                                         cpack -G DEB, then the package's files and fields,
                                         its copyright file, the GNOME Shell extensions for
                                         the shell here (none when WITH_GNOME is OFF)
  check_files.py gnome-extensions BUILD_DIR VERSION...
                                         the GNOME Shell extensions as installed serve each
                                         GNOME version given, in the format it loads
"""

import glob
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

SKIP = 77


def fail(msg):
    print(f"FAIL: {msg}")
    return 1


def run(cmd, **kw):
    return subprocess.run(cmd, capture_output=True, text=True, **kw)


def help_page(path):
    if not shutil.which("xmllint"):
        print("xmllint not installed (package libxml2-utils)")
        return SKIP
    r = run(["xmllint", "--html", "--noout", path])
    # xmllint exits 0 even after HTML parser errors; any message is a fault of the page.
    if r.returncode != 0 or r.stdout or r.stderr:
        return fail(f"xmllint --html reports:\n{r.stdout}{r.stderr}")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    ids = set(re.findall(r'\bid="([^"]+)"', text))
    broken = sorted(set(re.findall(r'href="#([^"]+)"', text)) - ids)
    if broken:
        return fail(f"links without a target: {', '.join(broken)}")
    return 0


def desktop_entry(path):
    """Key=value lines of the [Desktop Entry] group."""
    entry, group = {}, None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("["):
                group = line
            elif group == "[Desktop Entry]" and "=" in line and not line.startswith("#"):
                key, value = line.split("=", 1)
                entry[key] = value
    return entry


def validate_desktop(path):
    """Messages of desktop-file-validate that are errors or warnings (hints are advice)."""
    r = run(["desktop-file-validate", path])
    bad = [l for l in (r.stdout + r.stderr).splitlines() if "error:" in l or "warning:" in l]
    if r.returncode != 0 and not bad:
        bad = [f"exit status {r.returncode}"]
    return bad


def desktop(path):
    if not shutil.which("desktop-file-validate"):
        print("desktop-file-validate not installed (package desktop-file-utils)")
        return SKIP
    bad = validate_desktop(path)
    if bad:
        return fail("desktop-file-validate:\n" + "\n".join(bad))
    e = desktop_entry(path)
    want = {"Type": "Application", "Name": "Kazelo", "Exec": "kazelo", "Icon": "kazelo",
            "Terminal": "false"}
    wrong = [f"{k}={e.get(k)!r}, expected {v!r}" for k, v in want.items() if e.get(k) != v]
    if not e.get("Path", "").startswith("/"):
        wrong.append("Path= must be the absolute folder of taghelp.htm")
    if not {"Development", "Utility"} <= set(e.get("Categories", "").split(";")):
        wrong.append("Categories must hold Development and Utility")
    return fail("; ".join(wrong)) if wrong else 0


def icons(script):
    r = run([sys.executable, script, "--check"])
    if r.returncode != 0:
        return fail(r.stdout + r.stderr)
    return 0


def package(build_dir, source_dir, with_gnome=True):
    for tool in ("cpack", "dpkg-deb", "dpkg-shlibdeps"):
        if not shutil.which(tool):
            print(f"{tool} not installed")
            return SKIP
    with tempfile.TemporaryDirectory(prefix="kazelo-deb-") as scratch:
        r = run(["cpack", "--config", os.path.join(build_dir, "CPackConfig.cmake"),
                 "-G", "DEB", "-B", scratch])
        if r.returncode != 0:
            return fail(f"cpack failed:\n{r.stdout}{r.stderr}")
        debs = glob.glob(os.path.join(scratch, "*.deb"))
        if len(debs) != 1:
            return fail(f"expected one .deb in {scratch}, found {debs}")
        deb = debs[0]
        fields = {}
        for field in ("Package", "Version", "Depends", "Maintainer"):
            fields[field] = run(["dpkg-deb", "-f", deb, field]).stdout.strip()
        root = os.path.join(scratch, "root")
        r = run(["dpkg-deb", "-x", deb, root])
        if r.returncode != 0:
            return fail(f"dpkg-deb -x failed:\n{r.stderr}")

        problems = []
        if fields["Package"] != "kazelo":
            problems.append(f"Package is {fields['Package']!r}")
        if not fields["Maintainer"]:
            problems.append("no Maintainer")
        # The Qt libraries are found by dpkg-shlibdeps in the program itself.
        if "libqt6widgets6" not in fields["Depends"]:
            problems.append(f"Depends lacks the Qt widgets library: {fields['Depends']!r}")
        exe = os.path.join(root, "usr/bin/kazelo")
        if not (os.path.isfile(exe) and os.access(exe, os.X_OK)):
            problems.append("usr/bin/kazelo missing or not executable")
        page = os.path.join(root, "usr/share/kazelo/taghelp.htm")
        with open(os.path.join(source_dir, "data/taghelp.htm"), "rb") as f:
            source_page = f.read()
        if not os.path.isfile(page):
            problems.append("usr/share/kazelo/taghelp.htm missing")
        else:
            with open(page, "rb") as f:
                if f.read() != source_page:
                    problems.append("installed taghelp.htm differs from data/taghelp.htm")
        if not os.path.isfile(os.path.join(root, "usr/share/doc/kazelo/unicode-license.txt")):
            problems.append("usr/share/doc/kazelo/unicode-license.txt missing (Unicode's licence)")
        problems += copyright_problems(os.path.join(root, "usr/share/doc/kazelo/copyright"))
        entry_path = os.path.join(root, "usr/share/applications/kazelo.desktop")
        if not os.path.isfile(entry_path):
            problems.append("usr/share/applications/kazelo.desktop missing")
        else:
            entry = desktop_entry(entry_path)
            # Started from the menu, Kazelo must find taghelp.htm in its working folder.
            if entry.get("Path") != "/usr/share/kazelo":
                problems.append(f"menu entry Path={entry.get('Path')!r}, the help page is in "
                                "/usr/share/kazelo")
            if shutil.which("desktop-file-validate"):
                problems += validate_desktop(entry_path)
        if with_gnome:
            problems += gnome_extension(root)
        elif os.path.isdir(os.path.join(root, "usr/share/gnome-shell")):
            problems.append("a package without the GNOME backend holds the shell extensions")
        for size in (16, 32, 48, 64, 128, 256):
            icon = os.path.join(root, f"usr/share/icons/hicolor/{size}x{size}/apps/kazelo.png")
            if not os.path.isfile(icon):
                problems.append(f"icon {size}x{size} missing")
        if problems:
            return fail("\n".join(problems))
    return 0


def copyright_problems(path):
    """Debian's copyright file of the package: machine-readable, naming Kazelo's licence and a
    paragraph for every licence it names."""
    if not os.path.isfile(path):
        return ["usr/share/doc/kazelo/copyright missing"]
    with open(path, encoding="utf-8") as f:
        paragraphs = [p for p in f.read().split("\n\n") if p.strip()]
    fields = [dict(re.findall(r"^([A-Za-z-]+):[ \t]*(.*)$", p, re.M)) for p in paragraphs]
    problems = []
    if not fields[0].get("Format", "").startswith("https://www.debian.org/doc/packaging-manuals/"
                                                   "copyright-format/1.0"):
        problems.append("copyright: not in Debian's machine-readable format")
    files = [p for p in fields if "Files" in p]
    if not any(p["Files"] == "*" and p.get("License") == "GPL-3+" for p in files):
        problems.append("copyright: no 'Files: *' paragraph with 'License: GPL-3+'")
    named = {name.strip() for p in files for name in re.split(r" and | or ", p.get("License", ""))}
    texts = {p["License"] for p in fields if "Files" not in p and "License" in p}
    for name in sorted(named - texts):
        problems.append(f"copyright: the licence {name} has no paragraph of its own")
    return problems


def extension_problems(extensions, versions):
    """The GNOME Shell extensions in the folder `extensions`: each in the folder its uuid names,
    with the files its extension.js loads; each GNOME version in `versions` served by exactly
    one of them, in the format that version loads (scripts before 45, modules from 45 on)."""
    problems, serving = [], {}
    uuids = sorted(os.listdir(extensions)) if os.path.isdir(extensions) else []
    if not uuids:
        return [f"no GNOME Shell extension in {extensions}"]
    for uuid in uuids:
        folder = os.path.join(extensions, uuid)
        try:
            with open(os.path.join(folder, "metadata.json"), encoding="utf-8") as f:
                metadata = json.load(f)
            with open(os.path.join(folder, "extension.js"), encoding="utf-8") as f:
                script = f.read()
        except (OSError, ValueError) as error:
            problems.append(f"{uuid}: {error}")
            continue
        if metadata.get("uuid") != uuid:
            problems.append(f"{uuid}: metadata names the uuid {metadata.get('uuid')!r}")
        module = re.search(r"^export default ", script, re.M) is not None
        loads = re.findall(r"^import .* from '\./([^']+)';", script, re.M) if module else \
            [f"{name}.js" for name in re.findall(r"\bMe\.imports\.(\w+)", script)]
        if not module and not re.search(r"^function init\(", script, re.M):
            problems.append(f"{uuid}: extension.js is neither a module nor a script")
        for name in loads:
            if not os.path.isfile(os.path.join(folder, name)):
                problems.append(f"{uuid}: extension.js loads {name}, which is not installed")
        for version in metadata.get("shell-version", []):
            serving.setdefault(version, []).append((uuid, module))
    for version in versions:
        found = serving.get(version, [])
        if len(found) != 1:
            problems.append(f"GNOME {version} is served by {len(found)} extensions "
                            f"{[uuid for uuid, _ in found]}, not by one")
            continue
        uuid, module = found[0]
        if module != (int(version) >= 45):
            problems.append(f"GNOME {version} loads {'modules' if int(version) >= 45 else 'scripts'}"
                            f", but {uuid} is {'a module' if module else 'a script'}")
    return problems


def gnome_extension(root):
    """The package's GNOME Shell extensions: both formats, one serving the GNOME Shell here (43
    without one)."""
    shell = "43"
    if shutil.which("gnome-shell"):
        found = re.search(r"GNOME Shell (\d+)", run(["gnome-shell", "--version"]).stdout)
        shell = found.group(1) if found else shell
    extensions = os.path.join(root, "usr/share/gnome-shell/extensions")
    problems = [f"the package lacks the extension {uuid}"
                for uuid in ("kazelo-bridge@kazelo", "kazelo-bridge-legacy@kazelo")
                if not os.path.isdir(os.path.join(extensions, uuid))]
    return problems + extension_problems(extensions, [shell])


def installed_extensions(build_dir, versions):
    """The extensions as `cmake --install` puts them, against the GNOME versions given."""
    if not shutil.which("cmake"):
        print("cmake not installed")
        return SKIP
    with tempfile.TemporaryDirectory(prefix="kazelo-extensions-") as prefix:
        r = run(["cmake", "--install", build_dir, "--prefix", prefix,
                 "--component", "gnome-shell-extensions"])
        if r.returncode != 0:
            return fail(f"cmake --install failed:\n{r.stdout}{r.stderr}")
        problems = extension_problems(
            os.path.join(prefix, "share/gnome-shell/extensions"), versions)
    if problems:
        return fail("\n".join(problems))
    return 0


def main(argv):
    if len(argv) >= 3 and argv[1] == "help-page":
        return help_page(argv[2])
    if len(argv) >= 3 and argv[1] == "desktop":
        return desktop(argv[2])
    if len(argv) >= 3 and argv[1] == "icons":
        return icons(argv[2])
    if len(argv) >= 4 and argv[1] == "package":
        with_gnome = len(argv) < 5 or argv[4].upper() not in ("OFF", "0", "FALSE", "NO")
        return package(argv[2], argv[3], with_gnome)
    if len(argv) >= 4 and argv[1] == "gnome-extensions":
        return installed_extensions(argv[2], argv[3:])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
