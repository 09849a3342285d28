list(APPEND VEL_SHELL_SOURCES
     frmMain.cpp frmMain.h frmSplash.cpp frmSplash.h HTMLHelp.cpp HTMLHelp.h)
# The main window's caption carries the program version.
set_source_files_properties(frmMain.cpp PROPERTIES COMPILE_DEFINITIONS
    "VELMORA_VERSION_MAJOR=${PROJECT_VERSION_MAJOR};VELMORA_VERSION_MINOR=${PROJECT_VERSION_MINOR}")
