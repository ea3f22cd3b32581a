# Shared by the project's scripts: installs the Debian packages that are
# missing, and configures and builds a build folder.

# The packages that building and testing need.
ZESTAWNICA_PACKAGES=(
  cmake g++ make pkg-config libicu-dev libgtest-dev groff-base
  libxlsxwriter-dev python3-openpyxl locales
  qt6-base-dev libgl-dev
  xvfb xauth xdotool libx11-dev
  qt6-translations-l10n
  dpkg-dev file librsvg2-bin lintian desktop-file-utils
)

# Installs the packages of "$@" that are not installed yet.
ensure_packages() {
  local missing=()
  local package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed'; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "Missing packages ${missing[*]}; run as root or install sudo." >&2
      return 1
    fi
    sudo=(sudo)
  fi
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Configures and builds the folder $1 with the CMake options that follow.
build_tree() {
  local folder=$1
  shift
  cmake -S . -B "$folder" "$@" >/dev/null
  cmake --build "$folder" -j"$(nproc)"
}
