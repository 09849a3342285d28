list(APPEND VEL_SHELL_SOURCES
     frmLogin.cpp frmLogin.h UserLog.cpp UserLog.h StartupUpgrade.cpp StartupUpgrade.h
     frmStatusUpdate.cpp frmStatusUpdate.h frmLocateDataBase.cpp frmLocateDataBase.h)
