#!/usr/bin/env bash
# Remakes every Frockshop sound from nothing but sox, so no sample from
# anywhere else ends up in the game. The game build does not run this; the
# .ogg files next to it are committed. From the repository root:
#   bash assets/sounds/make_sounds.sh
#
# The same sox gives the same files on every run: -R seeds the noise
# generators and the Ogg stream serial with fixed numbers, -D turns off the
# (random) dither.
#
# Timbres stay soft for small ears: sine and triangle waves, short attacks,
# gentle releases. Effects are peak-normalised to one level a little under
# -3 dBFS, leaving room for the Vorbis encoder's small overshoot; the music
# sits well below them.
set -euo pipefail

out_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

readonly RATE=44100
readonly VORBIS_QUALITY=5
# Levels in tenths of a decibel, limits as thousandths of full scale.
readonly EFFECT_PEAK=-33 EFFECT_LIMIT=705 # under -3 dBFS
readonly MUSIC_PEAK=-65 MUSIC_LIMIT=500   # under -6 dBFS

sx() { sox -R -D -V1 "$@"; }

# Synthesises into a mono file; the rest of the arguments are sox effects.
# The rate goes before -n: the null input would otherwise run at 48 kHz and
# every length counted in samples would come out wrong.
gen() {
  local out=$1
  shift
  sx -r "$RATE" -c 1 -n -b 32 "$out" "$@"
}

# Sums files at their own levels (plain `sox -m` would divide by the count).
mix() {
  local out=$1 f args=()
  shift
  if (($# == 1)); then
    sx "$1" "$out"
    return
  fi
  for f in "$@"; do args+=(-v 1 "$f"); done
  sx -m "${args[@]}" "$out"
}

# Bash has no fractions: thousandths and tenths written out as decimals.
seconds() { printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)); }
decibels() { printf '%s%d.%d' "$( (($1 < 0)) && echo -)" $((${1#-} / 10)) $((${1#-} % 10)); }

peak_thousandths() { # file
  local line value peak=0 int frac
  while read -r line; do
    case $line in
      "Maximum amplitude:"* | "Minimum amplitude:"*)
        value=${line##* }
        value=${value#-}
        int=${value%%.*}
        frac=${value#*.}000
        value=$((10#$int * 1000 + 10#${frac:0:3}))
        ((value > peak)) && peak=$value
        ;;
    esac
  done < <(sox "$1" -n stat 2>&1)
  echo "$peak"
}

# Vorbis can overshoot a pure tone's peak by as much as a decibel, so the
# gain steps down until the decoded file really stays under the limit.
encode() { # name source peak-tenths-dB limit-thousandths
  local level=$3
  while :; do
    sx "$2" -r "$RATE" -c 1 -C "$VORBIS_QUALITY" "$out_dir/$1.ogg" gain -n "$(decibels "$level")"
    (($(peak_thousandths "$out_dir/$1.ogg") < $4)) && return
    level=$((level - 2))
  done
}

effect() { encode "$1" "$2" "$EFFECT_PEAK" "$EFFECT_LIMIT"; }

# A loop must begin and end at silence so that no click marks the seam.
loop_effect() { # name source exact-length-in-samples
  sx "$2" "$work/seam.wav" pad 0 "$3s" trim 0 "$3s" fade q 0.004 "$3s" 0.004
  effect "$1" "$work/seam.wav"
}

gen "$work/white.wav" synth 6 whitenoise
gen "$work/pink.wav" synth 6 pinknoise

# ---------------------------------------------------------------- building blocks

# A struck tone: instant attack, exponential fall over `ring` seconds.
ping() { # out start-samples type freq ring vol
  local ph=0
  [[ $3 == triangle ]] && ph=25 # start a triangle at zero rather than its trough
  gen "$1" synth "$5" "$3" "$4" 0 "$ph" fade q 0.0008 fade l 0 "$5" "$5" vol "$6" pad "$2s"
}

# Metal rings with partials that are not whole multiples of the fundamental;
# that inharmonic spread is what tells a tink from a beep. Higher partials
# fade sooner and softer, as they do in a real bit of metal.
tink() { # out start-samples freq ring-ms vol-per-mille
  local f=$3 p=() i=0 ratio
  for ratio in 100 161 238 340; do
    ping "$work/tink$i.wav" "$2" sine $((f * ratio / 100)) "$(seconds $(($4 / (1 + i))))" \
      "$(seconds $(($5 * 10 / (10 + 7 * i))))"
    p+=("$work/tink$i.wav")
    i=$((i + 1))
  done
  mix "$1" "${p[@]}"
}

# A sine whose pitch glides through the given corners, each glide a linear
# sweep; every piece starts at the phase where the one before stopped, so the
# joins are seamless.
glide_tone() { # out frequency-multiplier vol "corner frequencies" "glide lengths in samples"
  local out=$1 corners lengths phase=0 i parts=() a b
  read -ra corners <<<"$4"
  read -ra lengths <<<"$5"
  for i in "${!lengths[@]}"; do
    a=$((corners[i] * $2))
    b=$((corners[i + 1] * $2))
    gen "$work/gt$i.wav" synth "${lengths[i]}s" sine "$a:$b" 0 "$(printf '%d.%03d' $((phase / 1000)) $((phase % 1000)))"
    # A linear sweep turns through (a + b) / 2 * length cycles; the phase is
    # kept in thousandths of a percent of one.
    phase=$(((phase + (a + b) * lengths[i] * 100000 / (2 * RATE)) % 100000))
    parts+=("$work/gt$i.wav")
  done
  sx "${parts[@]}" "$out" vol "$3"
}

# A slice of noise: a short tick of hiss for clicks, needles and crackles.
tick() { # out start-samples noise-offset-samples length-seconds centre vol
  sx "$work/white.wav" "$1" trim "$3s" "$4" bandpass "$5" 1.2o fade q 0.0005 "$4" "$4" vol "$6" pad "$2s"
}

# Noise through a band whose centre glides along the given list, one step per
# `seg` samples. Neighbouring steps filter the same stretch of noise and
# cross-fade with raised-cosine windows, which sum to one, so the glide has
# no bumps: a cheap time-varying filter.
noise_glide() { # out noise-file seg-samples width "centres"
  local out=$1 src=$2 seg=$3 width=$4 f i=0 parts=()
  for f in $5; do
    sx "$src" "$work/glide$i.wav" trim $((i * seg))s $((2 * seg))s \
      bandpass "$f" "$width" bandpass "$f" "$width" \
      fade h "${seg}s" $((2 * seg))s "${seg}s" pad $((i * seg))s
    parts+=("$work/glide$i.wav")
    i=$((i + 1))
  done
  mix "$out" "${parts[@]}"
}

# ---------------------------------------------------------------- music

readonly EIGHTH=13230 # samples in an eighth note at 100 beats a minute
readonly TAIL=6000    # release after a note's written length

# Melody: a lowpassed triangle with a soft swell and a slow fall, so held
# notes still sing while short ones stay light.
lead() { # out start length note
  local len=$(($3 + TAIL))
  gen "$1" synth 30 triangle "$4" 0 25 lowpass 2400 fade q 0.015 fade l 0 30 30 \
    trim 0 "${len}s" fade h 0 "${len}s" "${TAIL}s" vol 0.34 pad "$2s"
}

bass() { # out start length note
  local len=$(($3 + TAIL))
  gen "$1" synth 12 triangle "$4" 0 25 lowpass 900 fade q 0.01 fade l 0 9 9 \
    trim 0 "${len}s" fade h 0 "${len}s" "${TAIL}s" vol 0.20 pad "$2s"
}

# The chord is plucked and left to ring out whatever its written length.
pluck() { # out start length note
  gen "$1" synth 2.5 triangle "$4" 0 25 lowpass 1600 fade q 0.008 fade l 0 2.5 2.5 \
    vol 0.06 pad "$2s"
}

notes=()
# Plays "note:eighths" tokens (a rest is r, a chord is notes joined by
# commas, | marks a bar line and must fall on one) into note files.
play_line() { # instrument first-eighth "tokens"
  local inst=$1 at=$2 tok pitch len n
  for tok in $3; do
    if [[ $tok == '|' ]]; then
      ((at % 8 == 0)) || { echo "make_sounds: bar line off the beat at eighth $at in $inst line" >&2; exit 1; }
      continue
    fi
    pitch=${tok%%:*}
    len=${tok##*:}
    if [[ $pitch != r ]]; then
      for n in ${pitch//,/ }; do
        notes+=("$work/note${#notes[@]}.wav")
        "$inst" "${notes[-1]}" $((at * EIGHTH)) $((len * EIGHTH)) "$n"
      done
    fi
    at=$((at + len))
  done
  line_end=$at
}

# Repeats a one-bar rhythm over a list of chords; X marks where the chord sounds.
chord_line() { # rhythm "chords"
  local c line=""
  for c in $2; do line+="${1//X/$c} | "; done
  echo "$line"
}

make_loop() { # name bars melody bass chords
  local name=$1 eighths=$(($2 * 8)) loop=$(($2 * 8 * EIGHTH)) voice
  notes=()
  for voice in "lead:$3" "bass:$4" "pluck:$5"; do
    play_line "${voice%%:*}" 0 "${voice#*:}"
    ((line_end == eighths)) || { echo "make_sounds: $name ${voice%%:*} line is $line_end eighths, not $eighths" >&2; exit 1; }
  done
  mix "$work/raw.wav" "${notes[@]}"

  # What still rings past the loop point is folded back onto the start, where
  # it would sound when the loop comes round again.
  sx "$work/raw.wav" "$work/head.wav" trim 0 "${loop}s"
  sx "$work/raw.wav" "$work/tail.wav" trim "${loop}s"
  mix "$work/folded.wav" "$work/head.wav" "$work/tail.wav"

  # Three turns through the room and a gentle compressor, keeping the middle
  # one: it starts with both already settled into the loop's own ending, so
  # the seam cannot be heard. The compressor only lifts the quiet tails a
  # little; the many voices summing on a beat set the peak, not the envelope.
  sx "$work/folded.wav" "$work/folded.wav" "$work/folded.wav" "$work/three.wav" gain -4 \
    reverb 30 60 60 100 8 -5 remix - compand 0.002,0.3 -90,-90,-30,-30,0,-18 0 -90 0.002
  sx "$work/three.wav" "$work/loop.wav" trim "${loop}s" "${loop}s"
  encode "$name" "$work/loop.wav" "$MUSIC_PEAK" "$MUSIC_LIMIT"
}

# Menu: C major pentatonic, chords C, Am, D(no third) and Gsus4 struck on
# beats one and three.
menu_melody="E5:2 G5:2 A5:2 G5:2 | E5:2 C5:2 D5:4 | D5:2 E5:2 A4:2 C5:2 | D5:6 r:2 |
  E5:2 G5:2 A5:2 C6:2 | A5:3 G5:1 E5:4 | D5:2 C5:2 A4:2 D5:2 | G4:6 r:2 |
  C5:1 D5:1 E5:2 G5:2 E5:2 | A5:2 G5:2 E5:2 C5:2 | D5:3 E5:1 D5:2 A4:2 | C5:2 D5:4 r:2 |"
menu_bass_bars="C3:4 G2:4 | A2:4 E3:4 | D3:4 A2:4 | G2:4 D3:4 |"
menu_chords="$(chord_line "X:4 X:4" \
  "C4,E4,G4 A3,C4,E4 D4,A4,C5 G3,C4,D4 C4,E4,G4 A3,C4,E4 D4,A4,C5 G3,C4,D4 C4,E4,G4 A3,C4,E4 D4,A4,C5 G3,C4,D4")"
make_loop music_menu 12 "$menu_melody" "$menu_bass_bars $menu_bass_bars $menu_bass_bars" "$menu_chords"

# Shop: G major pentatonic, chords G, Em, Asus4 and Dsus4 plucked off the
# beat for a busier, working feel.
shop_melody="B4:1 D5:1 E5:2 D5:2 B4:2 | G4:2 A4:2 B4:4 | A4:1 B4:1 D5:2 E5:2 D5:2 | A4:6 r:2 |
  B4:1 D5:1 E5:2 G5:2 E5:2 | D5:2 B4:2 G4:4 | A4:2 B4:2 D5:2 E5:2 | D5:6 r:2 |
  G5:2 E5:2 D5:2 E5:2 | G5:3 E5:1 D5:4 | E5:2 D5:2 B4:2 A4:2 | B4:2 A4:2 D5:4 |
  B4:1 B4:1 D5:2 E5:1 E5:1 G5:2 | E5:2 D5:2 B4:2 G4:2 | A4:2 B4:2 D5:2 A4:2 | G4:4 r:4 |"
shop_bass_bars="G2:2 D3:2 G3:2 D3:2 | E3:2 B2:2 E3:2 B2:2 | A2:2 E3:2 A3:2 E3:2 | D3:2 A2:2 D3:2 A2:2 |"
shop_chord_bars="G3,B3,D4 E3,G3,B3 A3,D4,E4 D4,G4,A4"
shop_chords="$(chord_line "r:1 X:1 r:1 X:1 r:1 X:1 r:1 X:1" \
  "$shop_chord_bars $shop_chord_bars $shop_chord_bars $shop_chord_bars")"
make_loop music_shop 16 "$shop_melody" \
  "$shop_bass_bars $shop_bass_bars $shop_bass_bars $shop_bass_bars" "$shop_chords"

# ---------------------------------------------------------------- effects

# click: a rounded "bup", the pitch falling so it feels soft rather than sharp.
gen "$work/click.wav" synth 0.08 sine 900/380 fade q 0.003 fade l 0 0.08 0.077
effect click "$work/click.wav"

# pop: the opposite glide, quick and rising, like a bubble bursting.
gen "$work/pop.wav" synth 0.09 sine 380/1300 fade q 0.002 fade l 0 0.09 0.088
effect pop "$work/pop.wav"

# cheer: C-E-G-C rising, then a sprinkle of high notes on top.
parts=()
i=0
for n in "0 C5" "3750 E5" "7500 G5" "11250 C6"; do
  read -r at note <<<"$n"
  gen "$work/cheer$i.wav" synth 1.6 triangle "$note" 0 25 lowpass 4000 fade q 0.005 fade l 0 1.6 1.6 \
    trim 0 0.8 fade h 0 0.8 0.3 vol 0.4 pad "${at}s"
  parts+=("$work/cheer$i.wav")
  i=$((i + 1))
done
for n in "16500 2093" "19400 3136" "22300 2637" "25600 4186" "28700 3520"; do
  read -r at freq <<<"$n"
  ping "$work/cheer$i.wav" "$at" sine "$freq" 0.3 0.16
  parts+=("$work/cheer$i.wav")
  i=$((i + 1))
done
mix "$work/cheer.wav" "${parts[@]}"
effect cheer "$work/cheer.wav"

# fanfare: three pick-up notes into a held top note over a warm C chord.
parts=()
i=0
for n in "0 G4 0.15" "6615 C5 0.15" "13230 E5 0.15" "19845 G5 1.35" "19845 C4 1.4" "19845 E4 1.4" "19845 G4 1.4"; do
  read -r at note len <<<"$n"
  gen "$work/fan$i.wav" synth 8 triangle "$note" 0 25 lowpass 3000 fade q 0.01 fade l 0 8 8 \
    trim 0 "$len" tremolo 5.5 12 fade h 0 "$len" 0.12 vol 0.3 pad "${at}s"
  parts+=("$work/fan$i.wav")
  i=$((i + 1))
done
for n in "26000 3136" "30000 4186" "34000 3520" "38500 5274"; do
  read -r at freq <<<"$n"
  ping "$work/fan$i.wav" "$at" sine "$freq" 0.35 0.1
  parts+=("$work/fan$i.wav")
  i=$((i + 1))
done
mix "$work/fan_mix.wav" "${parts[@]}"
sx "$work/fan_mix.wav" "$work/fanfare.wav" pad 0 1 reverb 25 60 40 100 0 -8 trim 0 2.05 fade h 0 2.05 0.35
effect fanfare "$work/fanfare.wav"

# whoosh: pink noise whose band sweeps up and settles, swelling and falling.
noise_glide "$work/whoosh_raw.wav" "$work/pink.wav" 2205 1.3o "300 420 600 850 1150 1500 1800 1900 1700 1400 1100"
sx "$work/whoosh_raw.wav" "$work/whoosh.wav" lowpass 3500 fade h 0.26 0.6 0.3
effect whoosh "$work/whoosh.wav"

# swish: a brighter, shorter sweep for the brush.
noise_glide "$work/swish_raw.wav" "$work/white.wav" 1764 1o "1600 2200 3000 3700 4200 4000 3500 3000"
sx "$work/swish_raw.wav" "$work/swish.wav" highpass 900 lowpass 7000 fade h 0.12 0.36 0.2
effect swish "$work/swish.wav"

# snip: two quick bright clicks, the blades meeting and parting.
parts=()
i=0
for n in "0 2900 0.05 0.5" "3100 3700 0.07 0.7"; do
  read -r at freq ring vol <<<"$n"
  ping "$work/snip$i.wav" "$at" sine "$freq" "$ring" "$vol"
  tick "$work/snipn$i.wav" "$at" $((i * 5000)) 0.012 5200 "$vol"
  parts+=("$work/snip$i.wav" "$work/snipn$i.wav")
  i=$((i + 1))
done
mix "$work/snip.wav" "${parts[@]}"
effect snip "$work/snip.wav"

# zip: the tape pulled out, a rising band of noise rattled by its teeth.
noise_glide "$work/zip_raw.wav" "$work/white.wav" 2205 0.9o "500 620 780 980 1230 1550 1950 2450 3100 3900 4900"
sx "$work/zip_raw.wav" "$work/zip.wav" tremolo 50 55 lowpass 6500
loop_effect zip "$work/zip.wav" 26460

# squeak: a sine that swoops up and sinks back, with a faint octave for the
# rubbery edge, shaken by the rubber's stick and slip.
squeak_corners="900 1450 1300 950"
squeak_lengths="5292 8820 7938"
glide_tone "$work/squeak1.wav" 1 0.6 "$squeak_corners" "$squeak_lengths"
glide_tone "$work/squeak2.wav" 2 0.1 "$squeak_corners" "$squeak_lengths"
mix "$work/squeak_mix.wav" "$work/squeak1.wav" "$work/squeak2.wav"
sx "$work/squeak_mix.wav" "$work/squeak.wav" tremolo 31 60 fade h 0.03 0.5 0.06
loop_effect squeak "$work/squeak.wav" 22050

# ratchet: five quick clicks of the pawl, the last one settling lower.
parts=()
i=0
for n in "0 3300" "2430 3150" "4860 3350" "7290 3200" "9720 2700"; do
  read -r at freq <<<"$n"
  ping "$work/ratchet$i.wav" "$at" sine "$freq" 0.03 0.6
  ping "$work/ratchetb$i.wav" "$at" triangle 1400 0.02 0.3
  tick "$work/ratchetn$i.wav" "$at" $((i * 4000)) 0.008 4200 0.8
  parts+=("$work/ratchet$i.wav" "$work/ratchetb$i.wav" "$work/ratchetn$i.wav")
  i=$((i + 1))
done
mix "$work/ratchet.wav" "${parts[@]}"
effect ratchet "$work/ratchet.wav"

# nut: one small metal tink.
tink "$work/nut.wav" 0 2350 450 500
effect nut "$work/nut.wav"

# coins: a handful of tinks at different pitches tumbling together.
parts=()
i=0
for n in "0 3100 500" "3090 3650 450" "6600 2800 400" "8800 3950 350" "12800 3300 300" "16750 4200 250"; do
  read -r at freq vol <<<"$n"
  tink "$work/coin$i.wav" "$at" "$freq" 300 "$vol"
  parts+=("$work/coin$i.wav")
  i=$((i + 1))
done
mix "$work/coins.wav" "${parts[@]}"
effect coins "$work/coins.wav"

# sizzle: a soft hiss with a few crackles, looping.
sx "$work/white.wav" "$work/hiss.wav" trim 0 88200s highpass 2500 lowpass 6000 lowpass 6000 tremolo 9 25 vol 0.35
parts=("$work/hiss.wav")
i=0
for at in 2900 9100 13500 21800 27400 33100 38900 45600 49800 57200 62300 69900 74100 81500; do
  tick "$work/crackle$i.wav" "$at" $((100000 + i * 3000)) 0.006 $((5000 + (i % 4) * 700)) 0.6
  parts+=("$work/crackle$i.wav")
  i=$((i + 1))
done
mix "$work/sizzle.wav" "${parts[@]}"
loop_effect sizzle "$work/sizzle.wav" 88200

# sparkle: a twinkle of high notes, each a pair of sines a few hertz apart so
# they shimmer as they fade.
parts=()
i=0
for n in "0 2637" "2650 3136" "5300 4186" "7950 3520" "11500 5274" "15000 4186"; do
  read -r at freq <<<"$n"
  ping "$work/spark$i.wav" "$at" sine "$freq" 0.45 0.3
  ping "$work/sparkd$i.wav" "$at" sine $((freq + 6)) 0.45 0.3
  parts+=("$work/spark$i.wav" "$work/sparkd$i.wav")
  i=$((i + 1))
done
mix "$work/sparkle.wav" "${parts[@]}"
effect sparkle "$work/sparkle.wav"

# beep: two friendly rising tones, like a till scanner that is pleased.
gen "$work/beep1.wav" synth 0.09 sine 1175 fade q 0.004 0.09 0.03
gen "$work/beep2.wav" synth 0.14 sine 1568 fade q 0.004 0.14 0.05 pad 0.12
mix "$work/beep.wav" "$work/beep1.wav" "$work/beep2.wav"
effect beep "$work/beep.wav"

# splash: a wet burst of low noise, a brighter spatter and a few droplets.
sx "$work/pink.wav" "$work/splash_body.wav" trim 1 0.7 highpass 180 lowpass 1600 \
  fade q 0.008 fade l 0 0.7 0.69 vol 0.9
sx "$work/white.wav" "$work/splash_spray.wav" trim 2 0.4 bandpass 3200 1.5o \
  fade q 0.004 fade l 0 0.4 0.39 vol 0.45 pad 0.015
parts=("$work/splash_body.wav" "$work/splash_spray.wav")
i=0
for n in "5300 500 1300" "8800 650 1500" "11900 560 1400" "15900 720 1700"; do
  read -r at from to <<<"$n"
  gen "$work/drop$i.wav" synth 0.06 sine "$from/$to" fade q 0.002 fade l 0 0.06 0.058 vol 0.3 pad "${at}s"
  parts+=("$work/drop$i.wav")
  i=$((i + 1))
done
mix "$work/splash_mix.wav" "${parts[@]}"
sx "$work/splash_mix.wav" "$work/splash.wav" lowpass 7000
effect splash "$work/splash.wav"

# machine: the motor's hum pulsing with the needle, twelve stitches a second.
# A stitch lasts 3675 samples, exactly ten cycles of 120 Hz, so the pulses
# join without a seam and the loop holds a whole number of them.
gen "$work/stitch_hum.wav" synth 3675s triangle 120 0 25 lowpass 700 fade h 1837s 3675s 1838s vol 0.55
gen "$work/bed.wav" synth 88200s sine 240 vol 0.12
parts=()
i=0
while ((i < 24)); do
  tick "$work/needle$i.wav" $((i * 3675 + 1200)) $((i * 2000)) 0.01 2600 0.35
  parts+=("$work/needle$i.wav")
  i=$((i + 1))
done
sx "$work/stitch_hum.wav" "$work/hum.wav" repeat 23
mix "$work/machine.wav" "$work/hum.wav" "$work/bed.wav" "${parts[@]}"
loop_effect machine "$work/machine.wav" 88200

# shutter: a camera's blades snapping open and shut, two dry clicks a few
# hundredths apart over a faint ring of the spring.
tick "$work/shut0.wav" 0 7000 0.014 3800 0.8
tick "$work/shut1.wav" 3300 9000 0.02 2500 0.9
ping "$work/shutring.wav" 200 sine 4300 0.07 0.12
mix "$work/shutter.wav" "$work/shut0.wav" "$work/shut1.wav" "$work/shutring.wav"
effect shutter "$work/shutter.wav"

# counter_steps: soft paws on the shop floor, eight padded thumps with a
# little tap on top, as the customer walks in.
parts=()
i=0
while ((i < 8)); do
  ping "$work/step$i.wav" $((i * 11025)) sine $((150 + (i % 2) * 30)) 0.09 0.8
  tick "$work/steptap$i.wav" $((i * 11025)) $((i * 3000)) 0.02 1400 0.3
  parts+=("$work/step$i.wav" "$work/steptap$i.wav")
  i=$((i + 1))
done
mix "$work/counter_steps.wav" "${parts[@]}"
effect counter_steps "$work/counter_steps.wav"

# counter_belt: the conveyor starting, a low hum that rises as it gets
# going, with the rollers' soft clatter.
gen "$work/belt_hum.wav" synth 1.2 triangle 70-110 fade q 0.08 1.2 0.3 vol 0.5
parts=("$work/belt_hum.wav")
i=0
while ((i < 10)); do
  tick "$work/belttick$i.wav" $((i * 4410 + 2000)) $((i * 2500)) 0.015 900 0.25
  parts+=("$work/belttick$i.wav")
  i=$((i + 1))
done
mix "$work/counter_belt.wav" "${parts[@]}"
effect counter_belt "$work/counter_belt.wav"

# counter_print: the till printing the receipt, a quick run of dry ticks
# over a faint motor whirr.
gen "$work/print_whirr.wav" synth 0.8 sine 320 fade q 0.02 0.8 0.08 vol 0.12
parts=("$work/print_whirr.wav")
i=0
while ((i < 22)); do
  tick "$work/printtick$i.wav" $((i * 1500)) $((i * 1700)) 0.008 $((3000 + (i % 3) * 400)) 0.5
  parts+=("$work/printtick$i.wav")
  i=$((i + 1))
done
mix "$work/counter_print.wav" "${parts[@]}"
effect counter_print "$work/counter_print.wav"

for f in "$out_dir"/*.ogg; do
  printf '%-16s %s s  peak %d/1000\n' "${f##*/}" "$(soxi -D "$f")" "$(peak_thousandths "$f")"
done
