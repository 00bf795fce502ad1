@ECHO OFF
REM MENUTEST's start batch, which a program names to hand back to the menu: the menu program,
REM then the chain goes on with the CHAIN.BAT it writes.
MENUTEST
CHAIN.BAT
