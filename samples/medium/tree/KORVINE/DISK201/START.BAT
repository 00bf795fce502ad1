@ECHO OFF
REM Start of the suite: the start batch in \KORVINE runs its programs.
CD \KORVINE
START %1
