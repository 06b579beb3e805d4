// The log path of the effect code linked into this library (the effects'
// shared helpers log under it; the transitions never make them log).
#include "XDebug.h"

CUTDESK_DEFINE_LOG_PATH("/tmp/BlendBank.log");
