#!/bin/sh
# SPDX-License-Identifier: MIT
# Draws the two charts of the README from the program's own answers, one per
# direction of the calculator:
#   doc/displacement_chart.svg  relative displacement against natural frequency
#                               for a few absolute accelerations (menu reply 1);
#   doc/acceleration_chart.svg  absolute acceleration against natural frequency
#                               for a few relative displacements (menu reply 2).
# Each curve is one batch of cases fed to tarnvelk, its result lines read back.
# Needs gnuplot (Debian's gnuplot-nox) and a built program: by default the
# one the README's Quick start builds, else the default preset's.
# usage: doc/make_chart.sh [PROGRAM]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
if [ $# -gt 0 ]; then
	program=$1
else
	for program in "$here/../build/program/tarnvelk" "$here/../build/default/tarnvelk"; do
		[ -x "$program" ] && break
	done
fi
[ -x "$program" ] || { echo "no program at $program: build it as the README's Quick start says, or name it" >&2; exit 1; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# 20 frequencies a decade, from 1 Hz up to and including 2 kHz.
awk 'BEGIN {
	for (f = 1; f < 1999.99; f *= 10 ^ (1 / 20))
		printf "%.6g\n", f
	print 2000
}' >"$data/freq"

# usage: curve MENU_REPLY QUANTITY RESULT_LABEL
# Writes "$data/curve_MENU_REPLY_QUANTITY": frequency and the program's result
# for it, a pair a line.  RESULT_LABEL is the start of the result line to read
# back, padded as the program pads it, so that the menu lines never match.
curve() {
	awk -v menu="$1" -v quantity="$2" '
		NR == 1 { print menu }
		{ if (NR > 1) print 1; print; print quantity }
		END { print 2 }
	' "$data/freq" >"$data/cases"
	status=0
	"$program" <"$data/cases" >"$data/out" || status=$?
	[ "$status" -eq 1 ] || { echo "tarnvelk exited with $status" >&2; exit 1; }
	sed -n "s/^$3 = *\([^ ]*\) [a-zA-Z]*\$/\1/p" "$data/out" >"$data/result"
	[ "$(wc -l <"$data/result")" -eq "$(wc -l <"$data/freq")" ] ||
		{ echo "tarnvelk gave a wrong number of results for $2" >&2; exit 1; }
	paste "$data/freq" "$data/result" >"$data/curve_$1_$2"
}

for g in 0.1 1 10 100; do curve 1 "$g" '  rel disp'; done
for inch in 0.001 0.01 0.1 1; do curve 2 "$inch" ' abs accel'; done

# Settings both charts share.  Every decade gets a tic label and a solid grey
# grid line, the minor steps 2..9 a lighter one, so that values can be read off
# at README width.  The colours are the Okabe-Ito set, told apart also by
# readers with colour-blindness.
common='
set terminal svg size 720,540 fixed font "sans,13" background "white"
set logscale xy
set xrange [1:2000]
set xtics 10 format "%g"
set ytics 10 format "10^{%L}"
set mxtics 10
set mytics 10
set grid xtics ytics mxtics mytics back lt 1 lc rgb "#a0a0a0" lw 1, lt 1 lc rgb "#e4e4e4" lw 1
set border lc rgb "#404040"
set title font "sans,15"
set xlabel "natural frequency (Hz)"
set key opaque box lc rgb "#a0a0a0" width 1 spacing 1.2
set linetype 1 lc rgb "#0072b2" lw 2.5
set linetype 2 lc rgb "#d55e00" lw 2.5
set linetype 3 lc rgb "#009e73" lw 2.5
set linetype 4 lc rgb "#cc79a7" lw 2.5
'

gnuplot <<GNUPLOT
$common
set output "$data/displacement.svg"
set title "Relative displacement from absolute acceleration"
set ylabel "relative displacement (inch)"
set key bottom left title "absolute acceleration"
plot "$data/curve_1_0.1" with lines title "0.1 G", \
     "$data/curve_1_1" with lines title "1 G", \
     "$data/curve_1_10" with lines title "10 G", \
     "$data/curve_1_100" with lines title "100 G"

set output "$data/acceleration.svg"
set title "Absolute acceleration from relative displacement"
set ylabel "absolute acceleration (G)"
set key top left title "relative displacement"
plot "$data/curve_2_0.001" with lines title "0.001 inch", \
     "$data/curve_2_0.01" with lines title "0.01 inch", \
     "$data/curve_2_0.1" with lines title "0.1 inch", \
     "$data/curve_2_1" with lines title "1 inch"
GNUPLOT

# gnuplot titles every SVG "Gnuplot"; browser tabs and screen readers show
# that title, so give each chart its own title and description.  gnuplot also
# wraps every grid line and tic mark in a group of its own; runs of identical
# groups that each hold one path are joined, which cuts the file by a third
# and leaves the picture as it was.
# usage: finish SVG_IN SVG_OUT TITLE DESCRIPTION
finish() {
	awk -v title="$3" -v desc="$4" '
		/^<title>Gnuplot<\/title>$/ { $0 = "<title>" title "</title>" }
		/^<desc>Produced by GNUPLOT/ { $0 = "<desc>" desc "</desc>" }
		/^<g [^>]*[^\/]>$/ && $0 == open && held ~ /^\t<path [^>]*\/><\/g>$/ {
			sub(/<\/g>$/, "", held)
			next
		}
		{
			if (NR > 1) print held
			held = $0
			if ($0 ~ /^<g [^>]*[^\/]>$/) open = $0
			else if ($0 !~ /^\t<path [^>]*\/>(<\/g>)?$/) open = ""
		}
		END { print held }
	' "$1" >"$2"
	echo "wrote $2"
}

finish "$data/displacement.svg" "$here/displacement_chart.svg" \
	"tarnvelk: relative displacement against natural frequency" \
	"Log-log chart computed by tarnvelk: relative displacement in inch against natural frequency from 1 Hz to 2 kHz, for absolute accelerations of 0.1, 1, 10 and 100 G. Each line falls a hundredfold per decade of frequency; 1 G at 10 Hz gives about 0.098 inch."
finish "$data/acceleration.svg" "$here/acceleration_chart.svg" \
	"tarnvelk: absolute acceleration against natural frequency" \
	"Log-log chart computed by tarnvelk: absolute acceleration in G against natural frequency from 1 Hz to 2 kHz, for relative displacements of 0.001, 0.01, 0.1 and 1 inch. Each line rises a hundredfold per decade of frequency; 0.1 inch at 10 Hz gives about 1.02 G."
