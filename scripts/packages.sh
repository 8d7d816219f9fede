# Debian packages the project needs, and a function that installs the
# missing ones (running apt-get update once, before the first install).
BUILD_PACKAGES="cmake ninja-build g++ pkg-config qt6-base-dev libqt6printsupport6 libsodium-dev libpoppler-qt6-dev nlohmann-json3-dev libzip-dev"
RUN_PACKAGES="libpoppler-qt6-3 libzip4 fonts-ipafont-gothic fonts-ipafont-mincho libqt6widgets6 qt6-qpa-plugins qt6-translations-l10n"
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
# that print for real, and a second one whose printable area has margins
# (ensure_margin_queue). Prints the first queue's name and, on the next line,
# the second's when it could be made (else says why on stderr); when CUPS
# cannot be made to run, says why on stderr and returns 1.
ensure_pdf_queue() {
    local queue=MizoreaPDF instance=mizorea sudo="" out up="" started=""
    local PATH="$PATH:/usr/sbin:/sbin"
    [ "$(id -u)" -eq 0 ] || sudo="sudo -n"
    # lpstat -r exits 0 whether the scheduler runs or not: only its answer
    # tells. Without an init system nobody starts cupsd, so start it here; it
    # forks into the background and creates its run folder itself.
    for _ in $(seq 50); do
        if [ "$(LC_ALL=C lpstat -r 2>/dev/null)" = "scheduler is running" ]; then up=1; break; fi
        if [ -z "$started" ]; then
            command -v cupsd >/dev/null || { echo "cupsd is not installed" >&2; return 1; }
            out=$($sudo cupsd 2>&1) || { echo "cupsd did not start: $out" >&2; return 1; }
            started=1
        fi
        sleep 0.2
    done
    [ -n "$up" ] || { echo "the CUPS scheduler did not answer within 10 s" >&2; return 1; }
    # The queue's own cups-pdf settings (cups-pdf:/NAME reads cups-pdf-NAME.conf),
    # so the PDFs land in the job owner's home, where the tests look, whatever
    # the machine's default cups-pdf settings say.
    local conf="${CUPS_SERVERROOT:-/etc/cups}/cups-pdf-$instance.conf"
    local settings='Out ${HOME}/PDF'
    if [ "$(cat "$conf" 2>/dev/null)" != "$settings" ]; then
        out=$(printf '%s\n' "$settings" | $sudo tee "$conf" 2>&1 >/dev/null) ||
            { echo "cannot write $conf: $out" >&2; return 1; }
    fi
    out=$($sudo lpadmin -p "$queue" -v "cups-pdf:/$instance" -E \
        -m lsb/usr/cups-pdf/CUPS-PDF_noopt.ppd 2>&1) ||
        { echo "cannot create the queue $queue: $out" >&2; return 1; }
    out=$($sudo lpadmin -d "$queue" 2>&1) ||
        { echo "cannot make $queue the default printer: $out" >&2; return 1; }
    echo "$queue"
    ensure_margin_queue || true
}

# A second cups-pdf queue whose driver reports a printable area with margins
# (on A4: 34 pt left, 20 pt top, 14 pt right, 28 pt bottom), unlike the first
# one's whole sheet: a program that ignored the printer's margins would print
# the same on both. Needs the scheduler ensure_pdf_queue starts and the
# settings file it writes; prints the queue's name, or says why not on stderr
# and returns 1.
ensure_margin_queue() {
    local queue=MizoreaPDFMargins instance=mizorea sudo="" out ppd dir
    local PATH="$PATH:/usr/sbin:/sbin"
    [ "$(id -u)" -eq 0 ] || sudo="sudo -n"
    ppd=$(lpinfo -m 2>/dev/null | awk '$1 ~ /cups-pdf\/CUPS-PDF_noopt\.ppd$/ { print $1; exit }')
    [ -n "$ppd" ] || { echo "no cups-pdf driver (lpinfo -m lists none)" >&2; return 1; }
    ppd=$(find /usr/share/ppd /usr/share/cups/model -name "${ppd##*/}" 2>/dev/null | head -n 1)
    [ -n "$ppd" ] || { echo "the cups-pdf driver file is not under /usr/share" >&2; return 1; }
    dir="${TMPDIR:-/tmp}/cups"
    mkdir -p "$dir" || { echo "cannot make $dir" >&2; return 1; }
    # ImageableArea is llx lly urx ury in points from the sheet's bottom-left
    # corner; A4 is 595 x 842 there.
    out=$(sed 's|^\*ImageableArea A4/A4: .*|*ImageableArea A4/A4: "34 28 581 822"|' "$ppd" \
        2>&1 >"$dir/$queue.ppd") || { echo "cannot write $dir/$queue.ppd: $out" >&2; return 1; }
    grep -q '^\*ImageableArea A4/A4: "34 28 581 822"' "$dir/$queue.ppd" ||
        { echo "$ppd has no A4 printable area to change" >&2; return 1; }
    out=$($sudo lpadmin -p "$queue" -v "cups-pdf:/$instance" -E -P "$dir/$queue.ppd" 2>&1) ||
        { echo "cannot create the queue $queue: $out" >&2; return 1; }
    echo "$queue"
}
