# MASKTEST's files for the window tests; sourced, not run. masktest_files DIR writes BCONF (the
# mouse as the pointer), STAPCOM, STEUERN, VERSV, the program file and MASKTEST.MSK with the
# table window (mask 2) into DIR.
crlf() { printf '%s\r\n' "$@"; }
masktest_files() {
  local dir=$1 i
  {
    for i in $(seq 1 34); do
      case $i in
        3) crlf "0 349 639 0" ;;
        19) crlf "15 1 11 14 1 15 0 7 8 15 0 0 3 15 14 3 0 7 4" ;;
        20) crlf "   0" ;;
        32) crlf " 320  175" ;;
        *) crlf "$i 0 0 0 0 0 0 0 0 0 0" ;;
      esac
    done
  } >"$dir/BCONF"
  {
    for i in $(seq 1 43); do
      case $i in
        31 | 32 | 33) crlf "  0.000" ;;
        34) crlf "POS-12" ;;
        35) crlf "TEXT12" ;;
        36) crlf "PROJEKT MASKTEST" ;;
        37) crlf "DECKE" ;;
        38 | 39) crlf " " ;;
        *) crlf "0" ;;
      esac
    done
  } >"$dir/STAPCOM"
  crlf 1 0 0 0 0 >"$dir/STEUERN"
  printf '0.90 01.01.19901.00a01.05.1996' >"$dir/VERSV"
  crlf "KORVINE-PC PROGRAM MASKTEST" >"$dir/MASKTEST.EXE"
  # The selection table: rows 3-19, columns 10-59, twelve list rows, the bar in columns 58-59.
  crlf "#" "    2" "    6*" " 3 10 2 50 12 4 13 0" "PROFILTABELLE" \
    "   NR   PROFIL   HOEHE         BREITE" "#" >"$dir/MASKTEST.MSK"
}
