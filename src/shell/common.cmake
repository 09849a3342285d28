list(APPEND VEL_COMMON_SOURCES
     gOpenDB.cpp gOpenDB.h IniFile.h INIread.cpp INIread.h INIwrite.cpp INIwrite.h gHelpers.cpp gHelpers.h
     frmStatus.cpp frmStatus.h TimedProgressDialog.cpp TimedProgressDialog.h)
