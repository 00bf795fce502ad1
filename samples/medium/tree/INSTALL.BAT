@ECHO OFF
REM Installation from this medium: %1 %2 are the installer's command line (trace level, NT).
REM The set-up front end shows the first screen; its second button prepares C:\VORIDAN and
REM leaves it current. When it ends on a run-time error (C:\VORIDAN cannot be written), its
REM report stays on the screen until a key is pressed, before the text mode clears it.
GRAFMODE
TAMBEL
IF ERRORLEVEL 1 ECHO Die Installation wurde nicht vorbereitet.
IF ERRORLEVEL 1 PAUSE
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
