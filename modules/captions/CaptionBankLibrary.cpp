// libCaptionBank_mac is captionbank_core linked whole; its exported functions
// are those of CaptionBankApi.cpp.
#include "captionbank/CaptionBank.h"
