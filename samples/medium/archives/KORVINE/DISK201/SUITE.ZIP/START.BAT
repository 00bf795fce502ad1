@ECHO OFF
REM The suite's start batch. The menu program MENUTEST hands over to the next program by the
REM hand-over file CHAIN.BAT: line 1 the program to run, line 2 the batch file to re-enter,
REM CHAIN.BAT itself, which the program has written anew. The command launcher runs CHAIN.BAT,
REM so the chain goes on as long as CHAIN.BAT names a program and stops when it holds two
REM blank lines (a program's fatal end). Leaving the menu names START again: that re-entry
REM ends the chain with the two blank lines.
IF "%KVSTART%"=="LAEUFT" GOTO ENDE
SET KVSTART=LAEUFT
IF EXIST CHAIN.BAT DEL CHAIN.BAT
GRAFMODE
MENUTEST
SET KORVINE=CHAIN.BAT
CMDLAUNC
SET KORVINE=
SET KVSTART=
TEXTMODE
GOTO AUS
:ENDE
COPY KETTENDE.TXT CHAIN.BAT >NUL
:AUS
