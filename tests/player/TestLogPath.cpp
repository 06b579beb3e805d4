// The render tests log into a file of their own.
#include "XDebug.h"

CUTDESK_DEFINE_LOG_PATH("/tmp/cutdesk_player_test.log");
