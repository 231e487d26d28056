#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The build on a machine that lacks some of the optional dependencies.

Each case configures a fresh build folder as `make play` does, with one optional
dependency hidden, and expects the configure to succeed and to say in one line what is
missing and which Debian package brings it. The last case hides all of them at once,
on a PATH holding only the compilers, cmake, make, python3 and iconv, and runs
`make play` in a pseudo-terminal to the game's preface, then `make build` and
`make install` into a staging folder. Only that case builds: hiding any one of the
others changes which targets exist, not how the game is compiled.

    check_partial_machine.py SOURCE_DIR SCRATCH_DIR [--jobs N] [--only CASE,...]
"""

import argparse
import concurrent.futures
import fcntl
import os
import pty
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import termios
import time

# The programs a machine with nothing optional still has: the toolchain, cmake, make,
# python3, and iconv (glibc's own program, which Debian's libc-bin always installs).
TOOLCHAIN = ["cc", "c++", "gcc", "g++", "as", "ld", "ld.bfd", "ld.gold", "ar", "ranlib", "nm", "objcopy",
             "objdump", "strip", "readelf", "c++filt"]
BASE_PROGRAMS = TOOLCHAIN + ["cmake", "cpack", "make", "iconv"]

WEB_PROGRAMS = ["emcc", "em++", "emcmake", "emconfigure", "node", "nodejs", "npm", "npx", "chromium",
                "chromium-browser", "google-chrome", "chrome"]


def case(name, expect=(), hide_programs=(), hide_pc=(), no_pc=False, cmake=(), no_fonttools=False,
         no_fonts=False):
    return dict(name=name, expect=list(expect), hide_programs=list(hide_programs), hide_pc=list(hide_pc),
                no_pc=no_pc, cmake=list(cmake), no_fonttools=no_fonttools, no_fonts=no_fonts)


CASES = [
    case("googletest", cmake=["-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON"],
         expect=[r"GoogleTest \(Debian: libgtest-dev\)"]),
    case("benchmark", cmake=["-DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON"],
         expect=[r"Google Benchmark \(Debian: libbenchmark-dev\)"]),
    case("libvterm", hide_pc=["vterm"],
         expect=[r"libvterm \(Debian: libvterm-dev\) not found: the terminal tests",
                 r"benchmarks are not built, missing: .*libvterm \(Debian: libvterm-dev\)"]),
    case("ncursesw", hide_pc=["ncursesw"], expect=[r"ncursesw \(Debian: libncurses-dev\)"]),
    case("alsa", hide_pc=["alsa"], expect=[r"ALSA's headers \(Debian: libasound2-dev\)"]),
    case("pkg-config-data", no_pc=True,
         expect=[r"libvterm \(Debian: libvterm-dev\) not found: the terminal tests",
                 r"ncursesw \(Debian: libncurses-dev\)",
                 r"ALSA's headers \(Debian: libasound2-dev\)"]),
    case("pkg-config", hide_programs=["pkg-config", "pkgconf"],
         expect=[r"pkg-config \(Debian: pkgconf\)"]),
    case("fonttools", no_fonttools=True, expect=[r"icon .*python3-fonttools"]),
    case("rsvg-convert", hide_programs=["rsvg-convert"], expect=[r"icon .*librsvg2-bin"]),
    case("fc-match", hide_programs=["fc-match"], expect=[r"icon .*fontconfig"]),
    case("noto-cjk-font", no_fonts=True, expect=[r"icon .*fonts-noto-cjk"]),
    case("mandoc", hide_programs=["mandoc"], expect=[r"mandoc \(Debian: mandoc\)"]),
    case("lintian", hide_programs=["lintian"], expect=[r"lintian \(Debian: lintian\)"]),
    case("node", hide_programs=["node", "nodejs"], expect=[r"Node\.js \(Debian: nodejs\)"]),
    # Their tests skip with a reason when they run; the configure does not look for them.
    case("emscripten", hide_programs=["emcc", "em++", "emcmake", "emconfigure"]),
    case("chromium", hide_programs=["chromium", "chromium-browser", "google-chrome", "chrome"]),
    case("git", hide_programs=["git"]),
]

# What the configure with nothing optional says, one line each.
ALL_EXPECT = [r"GoogleTest \(Debian: libgtest-dev\)", r"pkg-config \(Debian: pkgconf\)",
              r"icon .*python3-fonttools"]

ESCAPE = re.compile(rb"\x1b\[[0-9;?<=>]*[ -/]*[@-~]|\x1b[()*+][0-9A-Za-z]|\x1b[=>78DEHMc]")


class Machine:
    """The scratch folder's stand-ins: PATH folders, pkg-config folders, a fontconfig
    without fonts, a fontTools that cannot be imported."""

    def __init__(self, scratch):
        self.scratch = scratch
        self.path_dirs = [d for d in os.environ.get("PATH", "").split(os.pathsep) if d]
        # find_program also searches the system's prefixes, not only PATH: those are ignored,
        # so a program is found only in the PATH folder made for the case.
        self.ignored = list(dict.fromkeys(self.path_dirs + [p + "/" + b for p in ("", "/usr", "/usr/local")
                                                              for b in ("bin", "sbin")]))
        self.pc_dirs = self._pc_dirs()
        self.empty = self._folder("empty")
        self.no_fonttools = self._folder("no-fonttools")
        os.makedirs(os.path.join(self.no_fonttools, "fontTools"), exist_ok=True)
        with open(os.path.join(self.no_fonttools, "fontTools", "__init__.py"), "w") as f:
            f.write('raise ImportError("fontTools hidden")\n')
        self.fonts_conf = os.path.join(scratch, "fonts.conf")
        with open(self.fonts_conf, "w") as f:
            f.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n'
                    f'<fontconfig><cachedir>{self._folder("fc-cache")}</cachedir></fontconfig>\n')

    def _folder(self, name):
        path = os.path.join(self.scratch, name)
        os.makedirs(path, exist_ok=True)
        return path

    def _pc_dirs(self):
        pkg_config = shutil.which("pkg-config")
        if not pkg_config:
            return []
        found = subprocess.run([pkg_config, "--variable", "pc_path", "pkg-config"], capture_output=True,
                               text=True, check=False).stdout.strip()
        return [d for d in found.split(os.pathsep) if os.path.isdir(d)]

    def pc_without(self, name, hidden):
        """A pkg-config folder of every module on the system but the hidden ones."""
        folder = self._folder(name + "-pkgconfig")
        for d in self.pc_dirs:
            for entry in sorted(os.listdir(d)):
                if entry.endswith(".pc") and entry[:-3] not in hidden:
                    link = os.path.join(folder, entry)
                    if not os.path.lexists(link):
                        os.symlink(os.path.join(d, entry), link)
        return folder

    def path_without(self, name, hidden):
        """A PATH folder holding every program of PATH but the hidden ones."""
        folder = self._folder(name + "-bin")
        for d in self.path_dirs:
            if not os.path.isdir(d):
                continue
            for entry in os.listdir(d):
                target = os.path.join(d, entry)
                link = os.path.join(folder, entry)
                if entry in hidden or os.path.lexists(link):
                    continue
                if os.path.isfile(target) and os.access(target, os.X_OK):
                    os.symlink(target, link)
        return folder

    def path_of_only(self, name, programs):
        folder = self._folder(name + "-bin")
        for program in programs:
            found = shutil.which(program)
            if found:
                os.symlink(found, os.path.join(folder, program))
        os.symlink(sys.executable, os.path.join(folder, "python3"))
        return folder

    def environment(self, plan, path_folder):
        env = {k: v for k, v in os.environ.items() if k not in ("COLUMNS", "LINES", "MAKEFLAGS", "MFLAGS")}
        env["PATH"] = path_folder
        if plan["no_pc"]:
            env["PKG_CONFIG_LIBDIR"] = self.empty
        elif plan["hide_pc"]:
            env["PKG_CONFIG_LIBDIR"] = self.pc_without(plan["name"], plan["hide_pc"])
        env.pop("PKG_CONFIG_PATH", None)
        if plan["no_fonttools"]:
            env["PYTHONPATH"] = self.no_fonttools
        if plan["no_fonts"]:
            env["FONTCONFIG_FILE"] = self.fonts_conf
        return env

    def cmake_ignoring(self):
        return "-DCMAKE_IGNORE_PATH=" + ";".join(self.ignored)


def configure(source, build, env, extra, machine):
    command = ["cmake", "-S", source, "-B", build, "-DCMAKE_BUILD_TYPE=Release", machine.cmake_ignoring()] + extra
    done = subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                          check=False)
    return done.returncode, done.stdout


def missing_lines(output, expect):
    lines = output.splitlines()
    faults = []
    for pattern in expect:
        hits = [line for line in lines if re.search(pattern, line)]
        if not hits:
            faults.append(f"expected a line matching /{pattern}/, found none")
    return faults


def run_case(source, scratch, plan, machine):
    build = os.path.join(scratch, plan["name"])
    path = machine.path_without(plan["name"], set(plan["hide_programs"]))
    env = machine.environment(plan, path)
    code, output = configure(source, build, env, plan["cmake"], machine)
    faults = [] if code == 0 else [f"configure exited with {code}"]
    faults += missing_lines(output, plan["expect"])
    return plan["name"], faults, output


def play_to_preface(source, build, env, jobs, limit):
    """make play in an 80 x 25 pseudo-terminal, to the preface; then Ctrl+C, which ends the
    game as Ctrl+Break did, with status 0."""
    command = ["make", "-C", source, "play", "BUILD=" + build, f"JOBS={jobs}"]
    env = dict(env, TERM="xterm-256color")
    pid, fd = pty.fork()
    if pid == 0:
        try:
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
            os.execvpe(command[0], command, env)
        finally:
            os._exit(127)
    seen, shown, deadline = b"", False, time.monotonic() + limit
    try:
        while time.monotonic() < deadline:
            ready, _, _ = select.select([fd], [], [], 0.5)
            if not ready:
                continue
            try:
                chunk = os.read(fd, 65536)
            except OSError:
                break
            if not chunk:
                break
            seen += chunk
            text = re.sub(r"\s", "", ESCAPE.sub(b"", seen).decode("utf-8", "replace"))
            if "前言" in text and "為了配合97年後" in text:
                shown = True
                break
        if shown:
            os.write(fd, b"\x03")
            while time.monotonic() < deadline:
                ready, _, _ = select.select([fd], [], [], 0.5)
                if ready:
                    try:
                        if not os.read(fd, 65536):
                            break
                    except OSError:
                        break
                elif os.waitpid(pid, os.WNOHANG)[0]:
                    break
    finally:
        try:
            finished, status = os.waitpid(pid, os.WNOHANG)
            if not finished:
                os.kill(pid, signal.SIGKILL)
                finished, status = os.waitpid(pid, 0)
        finally:
            os.close(fd)
    code = os.waitstatus_to_exitcode(status)
    shown_text = ESCAPE.sub(b"", seen).decode("utf-8", "replace")
    return shown, code, shown_text[-3000:]


def run_all_at_once(source, scratch, machine, jobs):
    plan = case("all", no_pc=True, cmake=["-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON",
                                           "-DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON"],
                no_fonttools=True, no_fonts=True)
    build = os.path.join(scratch, "all")
    env = machine.environment(plan, machine.path_of_only("all", BASE_PROGRAMS))
    code, output = configure(source, build, env, plan["cmake"], machine)
    faults = [] if code == 0 else [f"configure exited with {code}"]
    faults += missing_lines(output, ALL_EXPECT)
    if faults:
        return faults, output
    # make's own configure keeps what the first put in the cache, the hidden packages too.
    shown, code, screen = play_to_preface(source, build, env, jobs, limit=600)
    if not shown:
        return [f"make play did not show the preface (status {code})"], screen
    if code != 0:
        return [f"make play ended with status {code} after Ctrl+C"], screen
    build_folder = "BUILD=" + build
    for target, extra in (("build", []), ("install", ["PREFIX=/usr", "DESTDIR=" + os.path.join(scratch, "stage")])):
        done = subprocess.run(["make", "-C", source, target, build_folder, f"JOBS={jobs}"] + extra, env=env,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, check=False)
        if done.returncode != 0:
            return [f"make {target} exited with {done.returncode}"], done.stdout
        # What is left out is said where the newcomer looks: in make's own output.
        said = missing_lines(done.stdout, ALL_EXPECT)
        if said:
            return [f"make {target}: {f}" for f in said], done.stdout
        if target == "install":
            installed = os.path.join(scratch, "stage", "usr", "bin", "polity")
            if not os.access(installed, os.X_OK):
                return [f"make install wrote no {installed}"], done.stdout
            if not re.search(r"icon left out: .*python3-fonttools", done.stdout):
                return ["make install did not say the icon is left out"], done.stdout
    faults, said = package_made_or_refused(source, build, env, jobs)
    if faults:
        return ["make package: " + f for f in faults], said
    return [], output


# make package on a machine that lacks what it needs: the programs hidden from a machine
# that has everything else (None: the machine with nothing optional, as run_all_at_once
# left it). Either a package that depends on the C and C++ libraries, or a refusal that
# names what is missing and its Debian package, never a shell's, CMake's or CPack's own
# errors.
DPKG_DEV = ["dpkg-parsechangelog", "dpkg-buildpackage", "dpkg-checkbuilddeps", "dpkg-buildflags", "dpkg-source",
            "dpkg-genchanges", "dpkg-shlibdeps", "dpkg-gencontrol"]
PACKAGE_CASES = [
    ("nothing optional", None),
    ("dpkg-dev", DPKG_DEV),
]


def package_made_or_refused(source, build, env, jobs, hidden=()):
    """make package; hidden programs are left out of PATH and covered, wherever they are, by
    /dev/null in a mount namespace of their own, as CMake and CPack look beyond PATH."""
    for deb in os.listdir(build):
        if deb.endswith((".deb", ".ddeb")):
            os.remove(os.path.join(build, deb))
    command = ["make", "-C", source, "package", "BUILD=" + build, f"JOBS={jobs}"]
    if hidden:
        places = sorted({os.path.realpath(os.path.join(d, p)) for p in hidden
                         for d in os.environ.get("PATH", "").split(os.pathsep) + ["/usr/bin", "/bin"]
                         if os.path.isfile(os.path.join(d, p))})
        covers = "".join(f"mount --bind /dev/null '{place}' && " for place in places)
        command = ["unshare", "--map-root-user", "--mount", "sh", "-c", covers + 'exec "$@"', "sh"] + command
    done = subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                          check=False)
    said = done.stdout
    faults = [f"it said {line.strip()!r}" for line in said.splitlines()
              if re.search(r"CMake Error|CPack Error|Call Stack|Traceback|command not found|No such file", line)]
    debs = sorted(f for f in os.listdir(build) if f.startswith("polity_") and f.endswith(".deb"))
    if done.returncode == 0:
        if not debs:
            faults.append("status 0 and no package")
        else:
            depends = subprocess.run(["dpkg-deb", "--field", os.path.join(build, debs[0]), "Depends"],
                                     capture_output=True, text=True, check=False).stdout
            for library in ("libc6", "libstdc++6"):
                if not re.search(rf"\b{re.escape(library)}\b", depends):
                    faults.append(f"the package does not depend on {library} (Depends: {depends.strip()!r})")
    elif not re.search(r"polity: .*Debian|\(Debian: |Unmet build dependencies: ", said):
        faults.append(f"refused (status {done.returncode}) without a line naming the Debian package to install")
    return faults, said


def run_package_cases(source, scratch, machine, jobs):
    """The rows of PACKAGE_CASES but the first, on the whole machine but what each hides."""
    if not (shutil.which("dpkg-deb") and all(shutil.which(p) for _, hidden in PACKAGE_CASES if hidden
                                                 for p in hidden)):
        return [], "skipped: the machine lacks dpkg-deb or a program the cases hide"
    if subprocess.run(["unshare", "--map-root-user", "--mount", "true"], capture_output=True,
                      check=False).returncode != 0:
        return [], "skipped: no mount namespace to hide a program in (unshare --map-root-user --mount)"
    build = os.path.join(scratch, "package")
    os.makedirs(build, exist_ok=True)
    failed, said_all = [], []
    for name, hidden in PACKAGE_CASES:
        if hidden is None:
            continue
        env = machine.environment(case(name), machine.path_without("package-" + name, set(hidden)))
        faults, said = package_made_or_refused(source, build, env, jobs, hidden)
        failed += [f"{name} hidden: {f}" for f in faults]
        if faults:
            said_all.append(said)
    return failed, "\n".join(said_all)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("source")
    parser.add_argument("scratch")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--only", default="", help="comma-separated case names (all: the whole machine)")
    args = parser.parse_args()
    only = set(filter(None, args.only.split(",")))
    source, scratch = os.path.abspath(args.source), os.path.abspath(args.scratch)
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    machine = Machine(scratch)

    failed = 0
    started = time.monotonic()

    def report(name, faults, output, heading, note=""):
        """One case's line, and what it said when it failed; 1 if it failed."""
        print(f"{name}: {'ok' if not faults else 'FAILED'}{note}")
        if not faults:
            return 0
        print("\n".join("  " + f for f in faults))
        print(f"  {heading}:\n" + "\n".join("    " + l for l in output.splitlines()[-40:]))
        return 1

    cases = [c for c in CASES if not only or c["name"] in only]
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for name, faults, output in pool.map(lambda c: run_case(source, scratch, c, machine), cases):
            failed += report(name, faults, output, "configure said")
            print("\n".join("  " + l for l in output.splitlines() if l.startswith("-- polity: ")))
    if not only or "all" in only:
        faults, output = run_all_at_once(source, scratch, machine, args.jobs)
        failed += report("all at once", faults, output, "it said")
    if not only or "package" in only:
        faults, output = run_package_cases(source, scratch, machine, args.jobs)
        failed += report("package", faults, output, "it said", f" ({output})" if output.startswith("skipped") else "")
    print(f"{len(cases) + (not only or 'all' in only) + (not only or 'package' in only)} cases, {failed} failed, {time.monotonic() - started:.1f} s")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
