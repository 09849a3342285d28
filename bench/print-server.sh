#!/usr/bin/env bash
# Prints a receipt of each of the five papers, a #10 envelope (landscape) and a remittance slip
# (A4) through the program's own printer path (the one the print windows run, with no test seam)
# to a real print server: a cupsd of this script's own, on a socket of its own, with one cups-pdf
# queue as its default printer. For each paper the PDF that arrives must have the paper's size as
# drawn (the envelope wider than high), and its page, rendered, must match the picture the
# preview draws of the same document: upright where the preview shows it (pictures, not text:
# the queue's PDF carries the Thai as drawn glyphs).
#
# Installs cups and printer-driver-cups-pdf when missing (root or sudo), builds print_server_check
# (Release, build-bench), and ends with PASS or FAIL (exit 0 or 1). Where it cannot install the
# packages or start cupsd it says SKIP and why, and exits 0. Nothing of ./test.sh depends on it.
# BUILD_JOBS chooses the build's parallel jobs (all processors by default).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

skip() {
  echo "SKIP: $*"
  exit 0
}

./scripts/deps.sh || skip "the build packages could not be installed"

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
missing=()
for p in cups printer-driver-cups-pdf; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  { $sudo apt-get update -q && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q \
      --no-install-recommends "${missing[@]}"; } >/dev/null || skip "could not install ${missing[*]}"
fi
# The cups-pdf backend runs only for a cupsd started as root.
[ "$(id -u)" -eq 0 ] || skip "a cupsd of our own (and its cups-pdf backend) needs root"
command -v cupsd >/dev/null || skip "no cupsd after installing cups"

build=$root/build-bench
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_BENCH=ON -DVELMORA_TESTS=OFF >/dev/null ||
  { echo "FAIL: cmake"; exit 1; }
cmake --build "$build" --target print_server_check -j "${BUILD_JOBS:-$(nproc)}" >/dev/null ||
  { echo "FAIL: build of print_server_check"; exit 1; }
check=$build/bench/print_server_check

work=$(mktemp -d /tmp/velmora-print.XXXXXX)
chmod 755 "$work"
mkdir -p "$work"/{conf,spool,cache,state,log,tmp}
chmod 1777 "$work/tmp" # the filters run as lp
cat >"$work/conf/cups-files.conf" <<EOF
ServerRoot $work/conf
RequestRoot $work/spool
CacheDir $work/cache
StateDir $work/state
TempDir $work/tmp
AccessLog $work/log/access_log
ErrorLog $work/log/error_log
PageLog $work/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
User lp
Group lp
SystemGroup root
EOF
cat >"$work/conf/cupsd.conf" <<EOF
Listen $work/cups.sock
LogLevel info
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
EOF

cupsd -f -c "$work/conf/cupsd.conf" -s "$work/conf/cups-files.conf" &
cupsd_pid=$!
trap 'kill "$cupsd_pid" 2>/dev/null; wait "$cupsd_pid" 2>/dev/null' EXIT
export CUPS_SERVER=$work/cups.sock
for _ in $(seq 1 50); do
  lpstat -r >/dev/null 2>&1 && break
  sleep 0.2
done
lpstat -r >/dev/null 2>&1 || skip "cupsd did not start: $(tail -3 "$work/log/error_log" 2>/dev/null)"
# (-d in the same call would name the queue before it exists)
{ lpadmin -p PDF -E -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd && lpadmin -d PDF; } 2>"$work/lpadmin.err" ||
  skip "the cups-pdf queue could not be made: $(tail -1 "$work/lpadmin.err")"
echo "print server: cupsd $cupsd_pid on $CUPS_SERVER, $(lpstat -d)"

# Where cups-pdf writes: its Out setting (by default the printing user's ~/PDF).
out=$(awk '$1 == "Out" {print $2}' /etc/cups/cups-pdf.conf 2>/dev/null)
out=${out:-/var/spool/cups-pdf/\$\{USER\}}
out=${out//\$\{HOME\}/$HOME}
out=${out//\$\{USER\}/$(id -un)}

export QT_QPA_PLATFORM=offscreen
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
papers=(0 1 2 3 4 envelope slip)
names=("1/4-inch slip" "2-inch roll" "3-inch roll" "half A4" "3-inch ordinary printer" "#10 envelope, landscape"
       "postal remittance slip, A4")
status=0
for i in "${!papers[@]}"; do
  paper=${papers[$i]}
  label="paper $paper (${names[$i]})"
  touch "$work/mark-$paper"
  sleep 1 # a file of this job is newer than the mark by at least a second's resolution
  line=$("$check" print --paper "$paper" --preview "$work/preview-$paper.png" 2>"$work/print-$paper.err")
  rc=$?
  echo "$label: $line"
  if [ $rc -ne 0 ]; then
    echo "  FAIL: the program's printer path did not hand the job over ($(tail -1 "$work/print-$paper.err"))"
    status=1
    continue
  fi
  arrived=""
  for _ in $(seq 1 120); do
    arrived=$(find "$out" -maxdepth 1 -name '*.pdf' -newer "$work/mark-$paper" 2>/dev/null | head -1)
    [ -n "$arrived" ] && [ -z "$(lpstat -o PDF 2>/dev/null)" ] && break
    sleep 0.5
  done
  if [ -z "$arrived" ]; then
    echo "  FAIL: no PDF arrived in $out; the server says:"
    grep -E '^E ' "$work/log/error_log" | tail -3 | sed 's/^/    /'
    status=1
    continue
  fi
  mv "$arrived" "$work/arrived-$paper.pdf"
  want=$(sed -n 's/.* paper=\([0-9.]*\)x\([0-9.]*\) .*/\1 \2/p' <<<"$line")
  got=$(pdfinfo "$work/arrived-$paper.pdf" | sed -n 's/^Page size: *\([0-9.]*\) x \([0-9.]*\) pts.*/\1 \2/p')
  pages=$(pdfinfo "$work/arrived-$paper.pdf" | awk '/^Pages:/ {print $2}')
  echo "  arrived: $work/arrived-$paper.pdf, $pages page(s) of $got pt (paper $want pt)"
  # The spooled PDF and the one cups-pdf writes give the page in whole points: 1.5 pt (0.5 mm)
  # either way is rounding; a wrong paper is centimetres off.
  if ! awk -v w="$want" -v g="$got" 'BEGIN { split(w, a, " "); split(g, b, " ");
         d1 = a[1] - b[1]; d2 = a[2] - b[2]; exit !(d1 * d1 <= 2.25 && d2 * d2 <= 2.25) }'; then
    echo "  FAIL: the PDF is not of the paper's size"
    status=1
    continue
  fi
  pdftoppm -r 144 -f 1 -l 1 -singlefile -png "$work/arrived-$paper.pdf" "$work/arrived-$paper" 2>/dev/null
  "$check" compare "$work/preview-$paper.png" "$work/arrived-$paper.png" >"$work/compare-$paper.txt" 2>&1
  crc=$?
  sed 's/^/  /' "$work/compare-$paper.txt"
  if [ $crc -eq 0 ]; then
    echo "  ok"
  else
    echo "  FAIL: the page differs from the preview"
    status=1
  fi
done
echo "renders and PDFs kept in $work"
if [ $status -eq 0 ]; then echo "PASS"; else echo "FAIL"; fi
exit $status
