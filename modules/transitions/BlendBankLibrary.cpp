// libBlendBank is blendbank_core linked whole; its exported functions are
// those of BlendBankApi.cpp and ImageOpsExports.cpp.
#include "blendbank/BlendBank.h"
