// The log of this library's copy of the linked effect code (written only if
// that code refuses a frame).
#include "XDebug.h"

CUTDESK_DEFINE_LOG_PATH("/tmp/BlendBank.log");
