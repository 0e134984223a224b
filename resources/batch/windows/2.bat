CLS
@ECHO OFF
cd\
PROMPT $p$g
PATH C:\windows\command;C:\windows;C:\co
deltree /y C:\progra~1\netscape\navigator\cache\
