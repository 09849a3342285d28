# Thai locale: the run-as-administrator mark, the offer to switch to Thai and the forced dates.
list(APPEND VEL_SHELL_SOURCES ThaiLocale.cpp ThaiLocale.h frmRegion.cpp frmRegion.h)
