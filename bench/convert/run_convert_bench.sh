#!/usr/bin/env bash
# Times QuarloView's converter against vipsthumbnail, GraphicsMagick and ImageMagick on the same twelve
# generated 6000x4000 photo-like JPEGs: each makes JPEG quality 90 with the long side 1920, on one thread
# (VIPS_CONCURRENCY=1, OMP_NUM_THREADS=1, MAGICK_THREAD_LIMIT=1), the tools taking turns within each round
# so that a busy machine weighs on all alike. It prints the median clock and processor time per picture,
# peak memory (the largest resident size of any of the tool's processes) and QuarloView's ratios to each,
# then the PSNR of every tool's resized pixels, written as PNG, against vipsthumbnail's PNG of the file.
# QuarloView runs as convert_probe: the viewer's own conversion job and worker loop without the dialogs.
# It installs the other tools from Debian's packages (only here), builds in Release (build/bench), makes
# the pictures once into build/bench/convert-files, and leaves the results in build/bench/convert-results.
# Usage: bench/convert/run_convert_bench.sh [--runs N]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build="$root/build/bench"

runs=3
while [[ $# -gt 0 ]]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    *) echo "usage: $0 [--runs N]" >&2; exit 2 ;;
  esac
done
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "--runs takes a count from 1" >&2; exit 2; }

readonly count=12 width=6000 height=4000 side=1920 quality=90
readonly goal_ratio=0.6 goal_growth_mib=150 goal_psnr=45

"$root/scripts/install-deps.sh" libvips-tools graphicsmagick imagemagick time bc

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
cmake --build "$build" -j2 --target convert_probe make_photo_picture picture_psnr
tools="$build/bench/convert"

# ImageMagick 6's own name: a plain "convert" earlier on the PATH may be another program.
magick=$(command -v convert-im6.q16 || command -v magick || echo /usr/bin/convert)

files="$build/convert-files"
mkdir -p "$files"
pictures=()
for ((i = 1; i <= count; ++i)); do
  picture=$(printf '%s/photo-%02d.jpg' "$files" "$i")
  if [[ ! -s $picture ]]; then
    echo "Making $picture"
    "$tools/make_photo_picture" $width $height "$i" | cjpeg -quality 92 >"$picture.part"
    mv "$picture.part" "$picture"
  fi
  pictures+=("$picture")
done

results="$build/convert-results"
rm -rf "$results"
mkdir -p "$results"
export VIPS_CONCURRENCY=1 OMP_NUM_THREADS=1 MAGICK_THREAD_LIMIT=1

# Every process of a tool runs under /usr/bin/time, which adds a line to $memfile: its peak resident size
# (KiB) and its processor seconds (user, system). Processor time is less swayed than the clock by other
# work on a shared machine; both are printed.
memfile=/dev/null
measured() { /usr/bin/time -a -f '%M %U %S' -o "$memfile" "$@"; }

# Each tool converts every picture into folder $1 as $2: "jpg" at quality 90, or "png".
ours() {
  local format=jpeg
  [[ $2 == png ]] && format=png
  measured "$tools/convert_probe" --format $format --quality $quality --long-side $side --out "$1" "${pictures[@]}"
}
vips() {
  local options=""
  [[ $2 == jpg ]] && options="[Q=$quality]"
  measured vipsthumbnail --size $side -o "$1/%s.$2$options" "${pictures[@]}"
}
gm_each() {
  local picture
  for picture in "${pictures[@]}"; do
    measured gm convert -limit threads 1 "$picture" -resize ${side}x${side} -quality $quality \
      "$1/$(basename "${picture%.jpg}").$2"
  done
}
im_each() {
  local picture
  for picture in "${pictures[@]}"; do
    measured "$magick" "$picture" -resize ${side}x${side} -quality $quality "$1/$(basename "${picture%.jpg}").$2"
  done
}
readonly names=(quarloview vipsthumbnail graphicsmagick imagemagick)
readonly runners=(ours vips gm_each im_each)

# The median of the numbers given.
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

declare -A times cpu peak
growth=0
echo "Load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for ((run = 1; run <= runs; ++run)); do
  for t in "${!names[@]}"; do
    name=${names[$t]}
    folder="$results/$name-run$run"
    memfile="$folder.mem"
    mkdir -p "$folder"
    : >"$memfile"
    start=$(date +%s%N)
    "${runners[$t]}" "$folder" jpg 2>"$folder.log" || { echo "$name failed, see $folder.log" >&2; exit 1; }
    end=$(date +%s%N)
    times[$name]+="$(((end - start) / 1000000)) "
    cpu[$name]+="$(awk '{ s += $2 + $3 } END { printf "%d", s * 1000 }' "$memfile") "
    peak[$name]=$(awk -v p="${peak[$name]:-0}" '$1 > p { p = $1 } END { print p }' "$memfile")
  done
  # What the viewer's conversion added to the process: its peak less its size before the first picture.
  run_growth=$(awk '/rss-start-kib/ { print $8 - $6 }' "$results/quarloview-run$run.log")
  ((run_growth > growth)) && growth=$run_growth
done
echo "Load average after:  $(cut -d' ' -f1-3 /proc/loadavg)"

# Resized pixels written losslessly, each against vipsthumbnail's of the same file.
memfile=/dev/null
for t in "${!names[@]}"; do
  mkdir -p "$results/${names[$t]}-png"
  "${runners[$t]}" "$results/${names[$t]}-png" png 2>"$results/${names[$t]}-png.log" ||
    { echo "${names[$t]} failed, see $results/${names[$t]}-png.log" >&2; exit 1; }
done
declare -A psnr_mean psnr_min
for name in quarloview graphicsmagick imagemagick; do
  values=()
  for picture in "${pictures[@]}"; do
    stem=$(basename "${picture%.jpg}")
    values+=("$("$tools/picture_psnr" "$results/$name-png/$stem.png" "$results/vipsthumbnail-png/$stem.png")")
  done
  echo "${values[*]}" >"$results/$name-psnr.txt"
  psnr_mean[$name]=$(printf '%s\n' "${values[@]}" | awk '{ s += $1 } END { printf "%.2f", s / NR }')
  psnr_min[$name]=$(printf '%s\n' "${values[@]}" | sort -n | head -1)
done

ours_ms=$(median ${times[quarloview]})
ours_cpu=$(median ${cpu[quarloview]})
echo
echo "$count pictures ${width}x${height} to JPEG quality $quality, long side $side, one thread, median of $runs runs"
printf '%-15s %10s %10s %10s %10s %10s %10s %16s\n' tool "ms/picture" "cpu ms/pic" "peak MiB" "ours/tool" \
  "ours/tool" "ours/tool" "PSNR vs vips dB"
printf '%-15s %10s %10s %10s %10s %10s %10s %16s\n' "" "(clock)" "" "" "(clock)" "(cpu)" "(memory)" "(mean / min)"
for name in "${names[@]}"; do
  ms=$(median ${times[$name]})
  cpu_ms=$(median ${cpu[$name]})
  printf '%-15s %10.0f %10.0f %10.0f %10.2f %10.2f %10.2f %16s\n' "$name" "$(echo "$ms / $count" | bc -l)" \
    "$(echo "$cpu_ms / $count" | bc -l)" "$(echo "${peak[$name]} / 1024" | bc -l)" "$(echo "$ours_ms / $ms" | bc -l)" \
    "$(echo "$ours_cpu / $cpu_ms" | bc -l)" \
    "$(echo "${peak[quarloview]} / ${peak[$name]}" | bc -l)" \
    "$([[ $name == vipsthumbnail ]] && echo "(reference)" || echo "${psnr_mean[$name]} / ${psnr_min[$name]}")"
done
echo "QuarloView's memory growth during the run: $((growth / 1024)) MiB"

vips_ratio=$(echo "$ours_ms / $(median ${times[vipsthumbnail]})" | bc -l)
vips_cpu_ratio=$(echo "$ours_cpu / $(median ${cpu[vipsthumbnail]})" | bc -l)
verdict() { if (($1)); then echo met; else echo "NOT met"; fi; }
echo
printf 'Goal: time <= %s x vipsthumbnail: clock %.2f, %s; processor %.2f, %s\n' $goal_ratio "$vips_ratio" \
  "$(verdict "$(echo "$vips_ratio <= $goal_ratio" | bc -l)")" "$vips_cpu_ratio" \
  "$(verdict "$(echo "$vips_cpu_ratio <= $goal_ratio" | bc -l)")"
printf 'Goal: memory growth <= %s MiB: %s MiB, %s\n' $goal_growth_mib $((growth / 1024)) \
  "$(verdict "$((growth / 1024 <= goal_growth_mib))")"
printf 'Goal: PSNR >= %s dB on every picture: lowest %s dB, %s\n' $goal_psnr "${psnr_min[quarloview]}" \
  "$(verdict "$(echo "${psnr_min[quarloview]} >= $goal_psnr" | bc -l)")"
echo "Per-run times (ms for all $count pictures) and logs are in $results"
for name in "${names[@]}"; do echo "  $name: clock ${times[$name]}, processor ${cpu[$name]}"; done
