#!/usr/bin/env bash
# Installs a built Debian package on a fresh Debian 12 (a minbase chroot made with debootstrap, kept as a
# tar for later runs) and runs it from the installed paths: quarloview-inspect on the sample folder and
# decoding a HEIF, an AVIF and a JPEG XL file (their libraries are opened only when needed, so only a
# decode shows that the package brings them), the installer actions as root for real (the machine's hive
# and desktop entry) and, as an ordinary user, "associate" refused. Catches a dependency the package
# forgot. Needs root.
# Usage: scripts/fresh-deb-check.sh PACKAGE.deb   (FRESH_WORK: where the chroot lives, default
# /var/tmp/fresh-deb-check)
set -u
deb=$(realpath "${1:?usage: fresh-deb-check.sh PACKAGE.deb}") || exit 2
samples=$(cd "$(dirname "$0")/../samples" && pwd)
corpus=$(cd "$(dirname "$0")/../tests/fuzz/corpus" && pwd)
work=${FRESH_WORK:-/var/tmp/fresh-deb-check}
mkdir -p "$work"
command -v debootstrap > /dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -q debootstrap > /dev/null
base=$work/base.tar
if [[ ! -f $base ]]; then
  mirror=$(awk '/^URIs:/{print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null)
  [[ -n $mirror ]] || { echo "no Debian mirror configured"; exit 2; }
  rm -rf "$work/make"
  debootstrap --variant=minbase bookworm "$work/make" "$mirror" > "$work/debootstrap.log" 2>&1 ||
    { echo "debootstrap failed (see $work/debootstrap.log)"; exit 2; }
  tar -C "$work/make" -cf "$base" . && rm -rf "$work/make"
fi
root=$work/root
for m in dev/pts dev proc sys; do umount "$root/$m" 2> /dev/null; done
rm -rf "$root"; mkdir -p "$root"; tar -C "$root" -xf "$base"
cp /etc/resolv.conf "$root/etc/resolv.conf" 2> /dev/null
cp "$deb" "$root/root/package.deb"
cp -r "$samples" "$root/root/samples"
mkdir -p "$root/root/opened-when-needed"
cp "$corpus"/heif/a.heic "$corpus"/heif/a.avif "$corpus"/jxl/a.jxl "$root/root/opened-when-needed/"
mount -t proc proc "$root/proc"; mount --bind /dev "$root/dev"; mount --bind /dev/pts "$root/dev/pts"
mount -t sysfs sys "$root/sys"
cleanup() {
  for p in /proc/[0-9]*; do [[ $(readlink "$p/root" 2> /dev/null) == "$root" ]] && kill "${p#/proc/}" 2> /dev/null; done
  sleep 1
  for m in dev/pts dev proc sys; do umount "$root/$m" 2> /dev/null; done
}
trap cleanup EXIT

log=$work/check.log
chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 /bin/bash -c '
set -eux
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q /root/package.deb
/usr/bin/quarloview-inspect /root/samples
/usr/bin/quarloview-inspect /root/opened-when-needed --decode > /root/decoded.txt
cat /root/decoded.txt
test "$(awk -F "\t" "NR > 1 && \$13 == 0" /root/decoded.txt | wc -l)" = 3
/usr/bin/quarloview --installer-associate
desktop-file-validate /usr/local/share/applications/quarloview.desktop
grep -E "^MimeType=(.*;)?image/jpeg;" /usr/local/share/applications/quarloview.desktop
test -s /var/lib/quarloview/registry.txt
grep -q "image/jpeg=quarloview.desktop" /usr/local/share/applications/mimeinfo.cache
/usr/bin/quarloview --installer-uninstall
test ! -e /usr/local/share/applications/quarloview.desktop
test -e /usr/share/applications/quarloview.desktop
useradd -m tester
status=0
su tester -c "/usr/bin/quarloview --installer-associate" || status=$?
test "$status" = 1
echo "fresh-deb-check: all steps passed"
' > "$log" 2>&1
rc=$?
if [[ $rc != 0 ]]; then
  echo "the package failed on a fresh Debian 12 (exit $rc); the end of $log:"
  tail -n 30 "$log"
  exit 1
fi
grep -E '^fresh-deb-check' "$log"
