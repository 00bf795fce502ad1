@ECHO OFF
REM Installation from this medium: %1 %2 are the installer's command line (trace level, NT).
REM The set-up front end shows the first screen; its second button prepares C:\VORIDAN and
REM leaves it current.
GRAFMODE
TAMBEL
IF NOT EXIST C:\VORIDAN\CDROM.TXT GOTO ENDE
REM The installer runs from the medium, where it finds its program list and its screens.
D:
CD \KORVINE\VORIDAN
CDINSTALL %1 %2
REM Under Windows 3.1 the program group from C:\DEST.INI.
IF EXIST C:\WINDOWS\PROGMAN.INI D:\TOVRIN
D:\ZEMBRAL
:ENDE
D:
CD \
TEXTMODE
