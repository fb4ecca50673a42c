# Sourced by run.sh, test.sh, fuzz.sh and the tools: installs the Debian packages the build
# needs when they are missing (as root), or says which apt-get line to run. Packages named as
# arguments of pagedit_ensure_packages come on top (fuzz.sh adds the fuzzing list).
pagedit_packages=(cmake g++ make pkg-config libsdl2-dev libsdl2-image-dev libx11-dev libpng-dev libgtest-dev libbenchmark-dev)
# clang with its libFuzzer, for the fuzz targets only.
pagedit_fuzz_packages=(clang libclang-rt-dev)
# An X display of the tests' own with a window manager, for the window tests that need one;
# xdotool types into the window whose display the display-loss test takes away; strace kills the
# soak's sessions at a random system call (pagedit_soak leaves that out without it).
pagedit_display_packages=(xvfb openbox x11-utils xdotool strace)
# The installed tree's checks (the MIME type, the desktop entry) and the Debian package.
pagedit_desktop_packages=(libxml2-utils desktop-file-utils shared-mime-info)
pagedit_package_packages=(dpkg-dev file)
# The browser version: the emscripten compiler, and chromium for its tests.
pagedit_web_packages=(emscripten chromium)
# clang-tidy and clang-format, run by test.sh over the program's sources (tools/clang_tidy.sh,
# tools/check_format.sh).
pagedit_tidy_packages=(clang-tidy-14 clang-format-14)
# The coverage report of tools/coverage.sh.
pagedit_coverage_packages=(gcovr)

pagedit_missing_packages() {
  local package
  for package in "${pagedit_packages[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || echo "$package"
  done
}

pagedit_ensure_packages() {
  local missing
  missing=$(pagedit_missing_packages "$@" | tr '\n' ' ')
  [ -z "${missing// /}" ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: $missing"
    apt-get update -qq
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
  else
    echo "pagedit needs these packages; install them with:"
    echo "  sudo apt-get install -y $missing"
    exit 1
  fi
}
