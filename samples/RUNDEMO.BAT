@ECHO OFF
REM The demo's round trip: the installation from the medium in D:, then the suite's start batch
REM of the installed tree.
CALL D:\INSTALL.BAT
C:
CALL C:\START.BAT
