#pragma once
// What the shared library VRXTemplateView exports: the classes marked
// VRXTEMPLATEVIEW_API (the version script VRXTemplateView.map names them).
// No member of them lets an exception out.
#define VRXTEMPLATEVIEW_API __attribute__((visibility("default")))
