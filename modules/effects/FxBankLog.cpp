// The effects library's own log file.
#include "XDebug.h"

CUTDESK_DEFINE_LOG_PATH("/tmp/FxBank.log");
