#!/usr/bin/python3
"""Checks a Debian package of the editor as a packager would; scripts/package.sh runs it.

Usage: check_package.py PACKAGE.deb

Prints every finding and exits 1 if there is one, 0 if there is none, 77 when a tool it needs is
not installed (scripts/deps.sh installs them all). What it checks:
- lintian: no error and no warning (info and pedantic tags are shown, not counted); an override
  shipped in the package needs a comment above it that says why;
- the AppStream metadata: appstreamcli validates it, and the installed tree, with no error,
  warning or info (pedantic notes are shown, not counted);
- the desktop entry: desktop-file-validate finds no error or warning;
- the manual pages: compressed with gzip -9n, shown by man without a warning, and with a NAME
  line that lexgrog reads;
- the changelog: compressed with gzip -9n, parsed by dpkg-parsechangelog, its last entry the
  package's version;
- the copyright file: machine-readable (DEP-5), every licence it names given in full;
- that the pieces agree: the metainfo's id, its launchable and the desktop entry's name; its
  newest release and the package's version; that release's date and the changelog's; the file
  types the metainfo announces and those the desktop entry opens.
"""

import datetime
import email.utils
import gzip
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

SKIP = 77
TOOLS = ["lintian", "appstreamcli", "desktop-file-validate", "man", "lexgrog", "dpkg-deb",
         "dpkg-parsechangelog"]


class Findings:
    def __init__(self):
        self.items = []

    def add(self, what):
        self.items.append(what)
        print(f"FAIL: {what}")


def run(args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, **kwargs)


def missing_tools():
    missing = [tool for tool in TOOLS if shutil.which(tool) is None]
    try:
        import debian.copyright  # noqa: F401
    except ImportError:
        missing.append("python3-debian")
    return missing


def check_lintian(deb, root, findings):
    result = run(["lintian", "--display-info", "--pedantic", "--show-overrides", deb])
    print(result.stdout, end="")
    tagged = [line for line in result.stdout.splitlines() if line.startswith(("E: ", "W: "))]
    for line in tagged:
        findings.add(f"lintian: {line}")
    if result.returncode != 0 and not tagged:
        findings.add(f"lintian failed ({result.returncode}): {result.stderr.strip()}")
    overrides = os.path.join(root, "usr/share/lintian/overrides")
    for name in sorted(os.listdir(overrides)) if os.path.isdir(overrides) else []:
        check_override_comments(os.path.join(overrides, name), findings)


def check_override_comments(path, findings):
    commented = False
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if line.startswith("#"):
                commented = True
            elif line:
                if not commented:
                    findings.add(f"{os.path.basename(path)}:{number}: lintian override without "
                                 f"a comment: {line}")
                commented = False


def installed(path, root):
    return "/" + os.path.relpath(path, root)


def check_gzip_9n(path, root, findings):
    # The header of gzip -9n: no file name (flags 0), no time (0), best compression (2).
    with open(path, "rb") as f:
        header = f.read(10)
    if header[:3] != b"\x1f\x8b\x08" or header[3] != 0 or header[4:8] != bytes(4) \
            or header[8] != 2:
        findings.add(f"{installed(path, root)}: not compressed with gzip -9n "
                     f"(header {header.hex()})")


def check_manual_pages(root, findings):
    pages = []
    for folder, _, files in os.walk(os.path.join(root, "usr/share/man")):
        pages += [os.path.join(folder, name) for name in files]
    programs = sorted(os.listdir(os.path.join(root, "usr/bin")))
    named = {os.path.basename(page).split(".")[0] for page in pages}
    for program in programs:
        if program not in named:
            findings.add(f"no manual page for {program}")
    env = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80")
    for page in sorted(pages):
        check_gzip_9n(page, root, findings)
        name = installed(page, root)
        shown = run(["man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z", page], env=env)
        if shown.returncode != 0 or shown.stderr.strip():
            findings.add(f"man {name}: {shown.stderr.strip() or shown.returncode}")
        whatis = run(["lexgrog", page])
        if whatis.returncode != 0:
            findings.add(f"lexgrog {name}: {whatis.stdout.strip()} {whatis.stderr.strip()}")


def parse_changelog(root, findings):
    path = os.path.join(root, "usr/share/doc/kestrove/changelog.gz")
    if not os.path.exists(path):
        findings.add("no changelog.gz in /usr/share/doc/kestrove")
        return None
    check_gzip_9n(path, root, findings)
    with gzip.open(path, "rt", encoding="utf-8") as f:
        text = f.read()
    fields = {}
    for name in ("Version", "Date"):
        result = run(["dpkg-parsechangelog", "-l", "-", "-S", name], input=text)
        if result.returncode != 0 or result.stderr.strip():
            findings.add(f"dpkg-parsechangelog: {result.stderr.strip()}")
            return None
        fields[name] = result.stdout.strip()
    return fields


def check_copyright(root, findings):
    from debian import copyright as dep5
    path = os.path.join(root, "usr/share/doc/kestrove/copyright")
    if not os.path.exists(path):
        findings.add("no copyright file in /usr/share/doc/kestrove")
        return
    try:
        with open(path, encoding="utf-8") as f:
            parsed = dep5.Copyright(f, strict=True)
    except (dep5.Error, ValueError) as error:
        findings.add(f"copyright is not machine-readable (DEP-5): {error}")
        return
    texts = {p.license.synopsis for p in parsed.all_license_paragraphs() if p.license.text}
    for paragraph in parsed.all_files_paragraphs():
        license = paragraph.license
        if not license.text and license.synopsis not in texts:
            findings.add(f"copyright: licence {license.synopsis} of "
                         f"{' '.join(paragraph.files)} is not given in full")


def desktop_entry(path):
    values = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            key, sep, value = line.rstrip("\n").partition("=")
            if sep and "[" not in key:
                values[key] = value
    return values


def check_desktop_entries(root, findings):
    folder = os.path.join(root, "usr/share/applications")
    entries = sorted(os.listdir(folder)) if os.path.isdir(folder) else []
    if len(entries) != 1:
        findings.add(f"expected one desktop entry, found {entries}")
        return None
    path = os.path.join(folder, entries[0])
    result = run(["desktop-file-validate", path])
    faults = [line for line in (result.stdout + result.stderr).splitlines()
              if "error:" in line or "warning:" in line]
    for line in faults:
        findings.add(f"desktop-file-validate: {line}")
    if result.returncode != 0 and not faults:
        findings.add(f"desktop-file-validate failed ({result.returncode})")
    return entries[0], desktop_entry(path)


def check_appstream(root, findings):
    folder = os.path.join(root, "usr/share/metainfo")
    files = sorted(os.listdir(folder)) if os.path.isdir(folder) else []
    if len(files) != 1:
        findings.add(f"expected one AppStream metainfo file, found {files}")
        return None
    path = os.path.join(folder, files[0])
    # --strict fails on anything above pedantic; --pedantic only shows those.
    for args in (["validate", path], ["validate-tree", root]):
        result = run(["appstreamcli", *args, "--no-net", "--strict", "--pedantic", "--explain"])
        print(result.stdout, end="")
        if result.returncode != 0:
            findings.add(f"appstreamcli {args[0]}: {result.stdout.strip().splitlines()[-1:]}")
    return files[0], ET.parse(path).getroot()


def check_agreement(deb_version, changelog, desktop, metainfo, findings):
    desktop_name, entry = desktop
    metainfo_name, component = metainfo
    app_id = desktop_name.removesuffix(".desktop")
    if component.findtext("id") != app_id:
        findings.add(f"metainfo id {component.findtext('id')} is not the desktop entry's {app_id}")
    if metainfo_name != f"{app_id}.metainfo.xml":
        findings.add(f"metainfo file {metainfo_name} is not named after {app_id}")
    launchables = [e.text for e in component.iter("launchable")]
    if launchables != [desktop_name]:
        findings.add(f"metainfo launchable {launchables} is not {desktop_name}")

    announced = {e.text for e in component.iter("mediatype")}
    opened = {t for t in entry.get("MimeType", "").split(";") if t}
    if announced != opened:
        findings.add(f"metainfo media types {sorted(announced)} differ from the desktop entry's "
                     f"{sorted(opened)}")

    release = component.find("releases/release")
    if release is None:
        findings.add("metainfo has no release")
        return
    if release.get("version") != deb_version:
        findings.add(f"newest metainfo release {release.get('version')} is not the package's "
                     f"version {deb_version}")
    if changelog:
        if changelog["Version"] != deb_version:
            findings.add(f"last changelog entry {changelog['Version']} is not the package's "
                         f"version {deb_version}")
        changed = email.utils.parsedate_to_datetime(changelog["Date"])
        day = changed.astimezone(datetime.timezone.utc).date().isoformat()
        if release.get("date") != day:
            findings.add(f"metainfo release date {release.get('date')} is not the changelog's "
                         f"{day}")


def main():
    if len(sys.argv) != 2:
        print(__doc__.splitlines()[2], file=sys.stderr)
        return 1
    missing = missing_tools()
    if missing:
        print(f"SKIP: not installed: {' '.join(missing)} (scripts/deps.sh installs them)")
        return SKIP
    deb = sys.argv[1]
    findings = Findings()
    deb_version = run(["dpkg-deb", "-f", deb, "Version"]).stdout.strip()
    with tempfile.TemporaryDirectory(prefix="kestrove-package.") as root:
        subprocess.run(["dpkg-deb", "-x", deb, root], check=True)
        check_lintian(deb, root, findings)
        metainfo = check_appstream(root, findings)
        desktop = check_desktop_entries(root, findings)
        check_manual_pages(root, findings)
        changelog = parse_changelog(root, findings)
        check_copyright(root, findings)
        if metainfo and desktop:
            check_agreement(deb_version, changelog, desktop, metainfo, findings)
    if findings.items:
        print(f"{os.path.basename(deb)}: {len(findings.items)} finding(s)")
        return 1
    print(f"{os.path.basename(deb)}: lintian, appstreamcli, desktop-file-validate, man and "
          "the copyright and changelog checks found nothing")
    return 0


if __name__ == "__main__":
    sys.exit(main())
