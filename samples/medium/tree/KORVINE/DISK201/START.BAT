@ECHO OFF
REM Start of the suite: the project shell of the programs.
CD \KORVINE
