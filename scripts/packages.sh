# Debian packages the project needs, and a function that installs the
# missing ones (running apt-get update once, before the first install).
BUILD_PACKAGES="cmake ninja-build g++ pkg-config qt6-base-dev libqt6printsupport6 libsodium-dev"
RUN_PACKAGES="fonts-ipafont-gothic fonts-ipafont-mincho libqt6widgets6 qt6-qpa-plugins"
TEST_PACKAGES="googletest libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth x11-utils dbus dbus-x11 at-spi2-core python3-pyatspi cups-daemon cups-client printer-driver-cups-pdf poppler-utils"

ensure_packages() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# A running CUPS with a cups-pdf queue as the default printer, for the tests
# that print for real. Prints the queue's name, or nothing when CUPS cannot run.
ensure_pdf_queue() {
    local queue=MizoreaPDF
    if ! lpstat -r >/dev/null 2>&1; then
        if [ "$(id -u)" -eq 0 ]; then cupsd >/dev/null 2>&1 || true; fi
        for _ in $(seq 50); do lpstat -r >/dev/null 2>&1 && break; sleep 0.2; done
    fi
    lpstat -r >/dev/null 2>&1 || return 0
    if ! lpstat -p "$queue" >/dev/null 2>&1; then
        lpadmin -p "$queue" -v cups-pdf:/ -E -m lsb/usr/cups-pdf/CUPS-PDF_noopt.ppd >/dev/null 2>&1 || return 0
    fi
    lpadmin -d "$queue" >/dev/null 2>&1 || true
    echo "$queue"
}
