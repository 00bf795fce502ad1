@ECHO OFF
REM Installation from this medium: %1 is the installer's command line (trace level, NT).
REM What the set-up front end does: the work directory with its marker and the work files.
MD C:\VORIDAN
ECHO 3 > C:\VORIDAN\CDROM.TXT
COPY \KORVINE\VORIDAN\*.* C:\VORIDAN > NUL
C:
CD \VORIDAN
REM The installer runs from the medium, where it finds its program list and its screens.
D:
CD \KORVINE\VORIDAN
CDINSTALL %1 %2
