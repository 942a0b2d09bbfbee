#!/usr/bin/python3
"""The package check finds what it is there to find: the faults below, put into copies of the
package that passed it, must fail the check, each named in its output.

Usage: check_package_faults.py FOLDER   (the one package in FOLDER passes scripts/check_package.py;
ctest gives it the folder where package_lintian_appstream packed it)
"""

import glob
import gzip
import os
import re
import subprocess
import sys
import tempfile

SCRIPTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts")
CHECK = os.path.join(SCRIPTS, "check_package.py")
sys.path.insert(0, SCRIPTS)
sys.dont_write_bytecode = True
import check_package  # noqa: E402
DOC = "usr/share/doc/kestrove"
SKIP = 77


def edit(path, change):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    changed = change(text)
    assert changed != text, f"the fault changed nothing in {path}"
    with open(path, "w", encoding="utf-8") as f:
        f.write(changed)


def edit_gzipped(path, change, name_and_time=False):
    with gzip.open(path, "rt", encoding="utf-8") as f:
        text = change(f.read())
    if name_and_time:
        plain = path.removesuffix(".gz")
        with open(plain, "w", encoding="utf-8") as f:
            f.write(text)
        os.remove(path)
        subprocess.run(["gzip", "-9", plain], check=True)
    else:
        with open(path, "wb") as f:
            f.write(gzip.compress(text.encode(), 9, mtime=0))


def one(pattern):
    found = glob.glob(pattern)
    assert len(found) == 1, f"{pattern}: {found}"
    return found[0]


def no_copyright(root):
    os.remove(f"{root}/{DOC}/copyright")


def copyright_licence_not_given(root):
    # The project's licence named for its files, its text gone.
    edit(f"{root}/{DOC}/copyright", lambda t: re.sub(r"\nLicense: GPL-3\+\n( .*\n)+", "\n", t))


def changelog_gzip_with_name(root):
    edit_gzipped(f"{root}/{DOC}/changelog.gz", lambda t: t, name_and_time=True)


def changelog_behind_version(root):
    edit_gzipped(f"{root}/{DOC}/changelog.gz",
                 lambda t: t.replace("kestrove (1.0.0)", "kestrove (0.9.0)", 1))


def manual_page_groff_error(root):
    page = f"{root}/usr/share/man/man1/kestrove.1.gz"
    edit_gzipped(page, lambda t: t.replace(".SH FILES", ".SH FILES\n.BADREQUEST here"))


def no_manual_page(root):
    os.remove(f"{root}/usr/share/man/man1/kestrove-crypt.1.gz")


def desktop_opens_another_type(root):
    edit(one(f"{root}/usr/share/applications/*.desktop"),
         lambda t: t.replace("MimeType=", "MimeType=text/markdown;"))


def metainfo_without_content_rating(root):
    edit(one(f"{root}/usr/share/metainfo/*.xml"),
         lambda t: re.sub(r"\s*<content_rating[^>]*/>", "", t))


def metainfo_release_date_off(root):
    edit(one(f"{root}/usr/share/metainfo/*.xml"),
         lambda t: re.sub(r'(<release [^>]*date=")[^"]*', r"\g<1>2001-01-01", t, count=1))


def maintainer_at_localhost(root):
    edit(f"{root}/DEBIAN/control",
         lambda t: re.sub(r"(?m)^Maintainer: .*$", "Maintainer: K <k@localhost>", t))


def override_without_comment(root):
    os.makedirs(f"{root}/usr/share/lintian/overrides")
    with open(f"{root}/usr/share/lintian/overrides/kestrove", "w") as f:
        f.write("kestrove: hardening-no-bindnow\n")


# Each fault, and what the check must say about it. Lintian takes seconds a package, so faults
# that cannot hide one another share one: two packages hold them all.
FAULT_GROUPS = [
    [
        (no_copyright, ["FAIL: lintian: E: kestrove: no-copyright-file",
                        "FAIL: no copyright file"]),
        (changelog_gzip_with_name, [f"FAIL: /{DOC}/changelog.gz: not compressed with gzip -9n"]),
        (manual_page_groff_error, ["FAIL: man /usr/share/man/man1/kestrove.1.gz:", "BADREQUEST"]),
        (desktop_opens_another_type, ["FAIL: metainfo media types", "differ from the desktop "
                                      "entry's ['application/x-age-encrypted', "
                                      "'application/x-kestrove-encrypted', 'text/markdown'"]),
        (maintainer_at_localhost, ["FAIL: lintian: E: kestrove: bogus-mail-host"]),
        (override_without_comment, ["lintian override without a comment: "
                                    "kestrove: hardening-no-bindnow"]),
    ],
    [
        (copyright_licence_not_given, ["FAIL: copyright: licence GPL-3+ of * is not given in "
                                       "full"]),
        (changelog_behind_version, ["FAIL: last changelog entry 0.9.0 is not the package's "
                                    "version 1.0.0"]),
        (no_manual_page, ["FAIL: no manual page for kestrove-crypt",
                          "FAIL: lintian: W: kestrove: no-manual-page [usr/bin/kestrove-crypt]"]),
        (metainfo_without_content_rating, ["content-rating-missing",
                                           "FAIL: appstreamcli validate:"]),
        (metainfo_release_date_off, ["FAIL: metainfo release date 2001-01-01 is not the "
                                     "changelog's"]),
    ],
]


def check(deb):
    return subprocess.run([sys.executable, CHECK, deb], capture_output=True, text=True)


def main():
    missing = check_package.missing_tools()
    if missing:
        print(f"SKIP: not installed: {' '.join(missing)}")
        return SKIP
    # package_lintian_appstream packed it and found it clean (the fixture).
    found = glob.glob(os.path.join(sys.argv[1], "kestrove_*.deb"))
    if not found:
        print(f"SKIP: no package in {sys.argv[1]}: the package check did not pack one")
        return SKIP
    good = one(os.path.join(sys.argv[1], "kestrove_*.deb"))
    missed = []
    with tempfile.TemporaryDirectory(prefix="kestrove-faults.") as work:
        for number, group in enumerate(FAULT_GROUPS, 1):
            root = os.path.join(work, f"faults-{number}")
            subprocess.run(["dpkg-deb", "-R", good, root], check=True)
            for fault, _ in group:
                fault(root)
            deb = root + ".deb"
            subprocess.run(["dpkg-deb", "--root-owner-group", "-b", root, deb], check=True,
                           capture_output=True)
            result = check(deb)
            if result.returncode == SKIP:
                print(result.stdout)
                return SKIP
            output = result.stdout + result.stderr
            if result.returncode != 1:
                missed.append(f"package {number}: exit {result.returncode}, not 1")
            for fault, expected in group:
                absent = [text for text in expected if text not in output]
                print(f"{'missed' if absent else 'found'}: {fault.__name__}")
                missed += [f"{fault.__name__}: no \"{text}\"" for text in absent]
            if missed:
                print(output)
    for what in missed:
        print(f"FAIL: {what}")
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
