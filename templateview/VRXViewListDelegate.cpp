#include "VRXViewListDelegate.h"

// Out of line, so the roles' type information lives in the library once.
VRXViewListDelegate::~VRXViewListDelegate() = default;
VRXViewListMainDelegate::~VRXViewListMainDelegate() = default;
VRXViewListTemplateDelegate::~VRXViewListTemplateDelegate() = default;
VRXViewListOwner::~VRXViewListOwner() = default;
