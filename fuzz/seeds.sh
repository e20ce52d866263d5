#!/usr/bin/env bash
# Writes the seed inputs of one fuzz target into a corpus directory: the typed lines of
# the session tests, the edge cases of the rules, and the inputs kept in the tree,
# behind each target's leading choice bytes (see the comment at the top of each
# fuzz_*.cpp).
set -euo pipefail
target="$1" corpus="$2"
n=0
seed() { n=$((n + 1)); printf -- "$1" >"$corpus/seed-$n"; }

# The inputs kept in the tree for the targets whose runs are slow (fuzz/corpus/<target>):
# a set that reaches what a long run reached, so that a short run starts from there.
kept="$(dirname "$0")/corpus/$target"
if [ -d "$kept" ]; then cp "$kept"/* "$corpus/"; fi

case "$target" in
  session)
    # Byte 0: the host (bit 0 devices, bits 4/5 a failing console/printer),
    # byte 1: where the failing device's room runs out (in units of 64 bytes).
    for mode in '\x00' '\x01'; do
      seed "$mode\x00"'3\r\n'
      seed "$mode\x00"'\r\n3\r\n'
      seed "$mode\x00"'0\r\n-1\r\n4\r\n123\r\n#4\r\n3\r\n'
      seed "$mode\x00"'1x\r\n1#\r\n##\r\n\x1ax\r\n3\r\n'
      seed "$mode\x00"' 3\r\n3 \r\n03\r\n+3\r\n3,5\r\n#3\r\n'
      seed "$mode\x00"'9\n'
      seed "$mode\x00"'1\n2\nABC\n1.2\n200\n40\n\n3\n3\n'
      seed "$mode\x00"'1\n1\nABC\n1.2\n200\n40\n1\n0.8\n250\n35\n2\n2\nX\n1\n1\n1\n3\n3\n'
      seed "$mode\x00"'2\n2\nABC\n1.2\n100\n20\n\n3\n3\n'
      seed "$mode\x00"'2\n1\nABC\n1.2\n100\n20\n1\n0.8\n250\n35\n3\n3\n'
      seed "$mode\x00"'2\n3\n2\nABC\n1.2\n100\n20\n\n4\n2\n2\nX\n1\n0\n-1\n3\n3\n'
      seed "$mode\x00"'2\n2\nABC\n1.2\n0\n20\n'
      seed "$mode\x00"'2\n2\nABC\n1.2\n100\n-1\n'
      seed "$mode\x00"'1\n2\nABC\n1.2\n1E38\n1E38\n\n3\n3\n'
      seed "$mode\x00"'1\n2\nABC\n1.2\n1E-38\n0\n\n3\n3\n'
      seed "$mode\x00"'2\n2\nABC\n1.2\n6E11\n5E7\n  dir  \n3\n3\n'
    done
    seed '\x20\x02''1\n1\nABC\n1.2\n200\n40\n3\n3\n'
    seed '\x60\x00''2\n1\nABC\n1.2\n100\n20\n3\n3\n'
    seed '\x14\x03''1\n2\nABC\n1.2\n200\n40\n\n3\n3\n'
    ;;
  field_input)
    # Byte 0: the field (0 integer 2, 1 with the error branch, 2 fixed 10.0, 3 text 20,
    # 4 and 5 the conversions alone; +0x80 a device), byte 1: the first read's length.
    for line in ' 7' '7 ' '07' '+7' '7,9' '789' '-' '7x' 'x' '7.' '+-' '1-' '#A' '#7' '1#' '##' '2#' '\x1a\r\n'; do
      seed "\x00\x00$line\r\n"
      seed "\x81\x00$line\r\n"
    done
    for line in '12' '1.25' ' 1 . 5 ' '1,5' '1.5E2' '1.5e2' '1.5D2' '1.5+2' '1.5E 2' '-' '.' 'E5' \
        '1.5E' '1.5-' '1.2.3' '1a' 'abc' '..' '1E39' '12345678901' '3.4028236E38' '1E-46'; do
      seed "\x02\x00$line\r\n"
      seed "\x05\x00$line"
    done
    # The last two: a double-byte character on bytes 20 and 21, and a half-width
    # katakana as the twentieth byte.
    for line in 'ABC' 'a name of twenty-five ch' 'tab\there' '\x88\xea\x88\xea' \
        'a\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0' \
        'a\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\xb1\x82\xa0'; do
      seed "\x03\x00$line\r\n"
    done
    seed '\x04\x00-2147483648'
    seed '\x04\x0036#ZZZZZZ'
    seed '\x82\x05'"$(printf '%0131d' 1)"
    ;;
  field_format)
    # Byte 0: the function (bits 0-1), the width (bits 2-7); then 4 bytes of value.
    seed '\x80\x00\x00\x80\x3f'   # 1.0 in fixed 5.2
    seed '\x84\x00\x00\x90\x3f'   # 1.125 in fixed 7.2
    seed '\x88\x00\x00\x1c\x46'   # 10000 in fixed 8.3
    seed '\x84\xff\xff\x7f\x7f'   # the largest float
    seed '\x00\x01\x00\x00\x00\x02'
    seed '\xa1\x85\xff\xff\xff'   # -123 in integer 7
    seed '\xe1\x15\xcd\x5b\x07'   # 123456789 in integer 8
    seed '\x7aABC                 '
    ;;
  table_options)
    # The whole input is the value of --ix.
    for value in '200' '1.2' '4E2' '1.2D0' '1.5+2' ' 1 . 5 ' '0012' '-' '.' '' 'E5' 'abc' '1,5' '1,' \
        '12345678901' '1234567890' '..' '1.2.3' '1E39' '3.4028235E38' '1E-46' '1\r\n2' '-.837'; do
      seed "$value"
    done
    ;;
  extended_real)
    # a and b: significand, then sign and exponent (little-endian); n; the integer.
    seed '\x00\x00\x00\x00\x00\x00\x00\x80\xff\x3f\x00\x00\x00\x00\x00\x00\x00\xc0\x00\x40\x05\x00\x00\x00\x0c\x00\x00\x00\x00\x00\x00\x00'
    seed '\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\x7f\xc0\xc5\xff\xff\xff\xff\xff\xff\xff\xff\xff\x7f'
    seed '\x00\x00\x00\x00\x00\x00\x00\xc0\xff\x7f\x00\x00\x00\x00\x00\x00\x00\x80\xff\xff\x2d\x00\x00\x00\x15\xcd\x5b\x07\x00\x00\x00\x00'
    ;;
  catalog_file)
    # Byte 0: bit 0 the tables of a section without a table cell (1: span alone).
    { printf '\x00'; cat tests/catalog_sections.csv; } >"$corpus/seed-fixture"
    seed '\x00name,t,ix,zx,table\nA,1,200,40,span\n"B ""x""",1.2,"1,5",40,\n'
    seed '\x01Name , T,IX,zx\r\nA,1,200,40\r\n\r\n,,,\n"C\nD",0,1E30,1\n'
    seed '\x00\xef\xbb\xbfzx,ix,table,name,t\n40,200,BOTH,\xe6\x8a\x98\xe6\x9d\xbf,0.8'
    seed '\x00name,t,ix,zx\nA,1,200\n'
    ;;
  text_rules)
    # Byte 0: the rule (0 the locale, 1 the name, 2 the display); byte 1 its setting.
    seed '\x00\x07ja_JP.UTF-8\x00C\x00'
    seed '\x00\x0e\x00ja_JP\x00en_US.ISO-8859-1'
    seed '\x00\x04\x00\x00ja_JP.Shift_JIS@x'
    seed '\x01\x01a\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82'
    seed '\x01\x00aaaaaaaaaaaaaaaaaaa\x82'
    seed '\x01\x02\xc0\xde\xc8\xc4V\x8e\xb1'
    seed '\x02\x01\x02\x03\x05\x1b[2J\x82\xa0\x0c\x82\xa0 \x1b[H'
    seed '\x02\x02\x01\x01\x88\xea\x0d\x0a'
    ;;
  command_options)
    # Byte 0: the command (0 span, 1 load, 2 check, 3 catalog) and the character set
    # (bits 2-3); then option, length and value (E0 and above: fuzz_command_options.cpp's list).
    seed '\x00\x00\xe0\x01\xe1\x04\xe5\x68\x00\x67\x00'
    seed '\x04\x00\xe0\x01\xe1\x03\x0a\xe6\x8a\x98\xe6\x9d\xbfV-1\x12\x05Tokyo\x04\xe6'
    seed '\x01\x00\x03100\x01\x0220\x09\xec\x0a\xf4\x2c\xf5\x04\xe5\x0c\x03160'
    seed '\x06\x00\xe0\x01\xe1\x0f\xf3\x10\xf4\x11\xed\x04\xe6'
    seed '\x02\x00\xe0\x01\xe1\x0f\x033.4\x10\x03300\x04\xe5\x68\x00'
    seed '\x03\x5a\x03a.csv\x15\xf1\x16\x03dir\x04\xe5\x6e\x00'
    seed '\x00\x00\x0a1\r\n2345678\x19\x00\x5a\x02\x1b['
    for command in '\x00' '\x01' '\x02' '\x03'; do
      seed "$command"'\x77\x00'  # --help
    done
    ;;
  drawing)
    # Byte 0: what is drawn (0 sheet, 1 printout, 2 chart, 3 and 4 data of their own);
    # then 20 name bytes, t, Ix and Zx (big-endian floats), the settings, three texts.
    name='\xe6\x8a\x98\x94\xc2V-200\x00\x1b[2J\x07      '
    for what in '\x00' '\x01' '\x02'; do
      seed "$what$name"'\x3f\x99\x99\x9a\x43\x48\x00\x00\x42\x20\x00\x00\x00\x03P\x00X\x02\x1b]\x0a2024-05-01'
      seed "$what$name"'\x3f\x80\x00\x00\x42\xc8\x00\x00\x41\xa0\x00\x00\x07\x00\x00\x00'
    done
    seed '\x03\x05Title\x02S\x01\x01k\x01v\x01P\x01\x01p\x01v\x01u\x01B\x01\x01b\x01n\x02\x01h\x01t\x01\x01g\x01h\x01t\x00\x01g\x03\x011\x012\x05\x013\x014\x00\x05\x01f\x01o\x01s'
    seed '\x04\x01T\x01S\x01B\x01x\x01y\x01\x0b\x00\x011\x012\x013\x014\x015\x016\x01a\x01b\x01c\x01\x02\x03\x02\x3f\x80\x00\x00\x43\x48\x00\x00\x43\x00\x00\x00\x42\x00\x00\x00\x41\x00\x00\x00\x40\x00\x00\x00\x7f\xc0\x00\x00\x00\x00\x00\x00\x40\x00\x00\x00'
    ;;
  catalog_run)
    # Byte 0: the options (bits 0-1 pdf, csv, json; bit 2 --split; bits 3-4 --tables;
    # bit 5 --all-rows; bit 6 --units si; bit 7 --bom); byte 1 what is in the output's
    # place (0 nothing, 1 a file, 2 read-only, 3 a directory, 4 and 5 links); the file.
    for options in '\x00' '\x01' '\x02' '\x05' '\x06' '\x04' '\x89' '\x6a' '\x11'; do
      for place in '\x00' '\x01' '\x03' '\x04'; do
        seed "$options$place"'name,t,ix,zx,table\nV-200,1.2,200,40,both\n\xe6\x8a\x98\xe6\x9d\xbf88,0.8,147,16.7,span\n'
      done
    done
    seed '\x01\x02name,t,ix,zx,table\nFAULT,0.8,1E30,40,span\nB,1,200,40,load\nB,1,100,20,\n'
    seed '\x05\x05name,t,ix,zx\na/b,1,200,40\nA/B,1,100,20\n.,1,1,1\n'
    seed '\x02\x01name,t,ix,zx\nA,1,2O0,40\n'
    ;;
  command_differential)
    # Byte 0: bit 0 the load table, bit 1 SI, bit 2 --all-rows, bit 3 --bom; then the
    # name, t, Ix and Zx, each a length and its bytes (E0 and above: the target's list).
    for options in '\x00' '\x01' '\x02' '\x04' '\x08' '\x03'; do
      seed "$options"'\xe9\xe2\xe0\xe1'
      seed "$options"'\xea\xe5\xe3\xe4'
    done
    seed '\x00\x05a,"b"\x031.2\xe6\xe1'
    seed '\x01\x15aaaaaaaaaaaaaaaaaaa\xe3\x81\x82\xe2\xe8\xe1'
    ;;
  messages)
    # Byte 0: what runs (0 the program's arguments, 1 a table command, 2 check, 3 the
    # catalogue, 4 the printed pages' file); then values: a byte (bit 7: long, repeated
    # as many times as the byte after the value says, times 8), a length, the bytes.
    seed '\x00\x00\x08--bo\ngus'
    seed '\x00\x00\x01\r'
    seed '\x00\x00\x09--version\x80\x03abc\x40'
    seed '\x01\x00\x03200\x00\x0240\x80\x0212\x20'
    seed '\x01\x05\x08\x1b]0;x\x07\x00\x04a\nb\x80\x04pppp\x10'
    seed '\x02\x00\x03200\x00\x0240\x00\x013'
    seed '\x03\x00\x01A\x00\x011\x80\x011\xff\x00\x0240'
    seed '\x03\x00\x07\x1b[2J\x07\x00\x011\x00\x041E30\x00\x0240'
    seed '\x04\x80\x03dir\x40'
    seed '\x04\x00\x04a\nb\r'
    ;;
  host_setup)
    # Byte 0: the rule (0 descriptor 4, 1 the pause, 2 the interpreter); see the target.
    for kind in '\x00' '\x01' '\x02' '\x03' '\x04' '\x05' '\x06'; do
      seed '\x00'"$kind"'\x02\x00\x03\x04\x02\x00\x00\x01'
    done
    seed '\x00\x05\x01\x02\x00\x00\x01'
    seed '\x00\x01\x03\x04\x01\x00\x00\x01\x04\x07\x01'
    seed '\x01\x00 dir  \r\n'
    seed '\x01\x01 echo ab \t\n'
    seed '\x01\x00x\n'
    seed '\x01\x00'"$(printf '%0130d' 1)"'\r\n'
    seed '\x02\x00\x01\x02\x03\x04\x00\x03\x06\x00\x01\x01\x01\x00\x00echo hi'
    seed '\x02\x04\x04\x00\x04\x04\x04\x03\x07\x00\x02\x00\x01\x01\x02dir'
    ;;
  *)
    echo "no seeds for $target" >&2
    exit 1
    ;;
esac
