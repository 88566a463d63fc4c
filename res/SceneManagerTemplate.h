#pragma once
// The scene manager (template 172): the six presets in a list, a name field
// with Store, Recall and Delete on the processor, and a group of file commands.

#include "platform/ui/DialogTemplate.h"

namespace res::scene
{

constexpr UINT kTemplate = 172;
// The window's size once it has started: it cuts off the template's right part.
constexpr int kWidth = 505, kHeight = 348;

constexpr UINT kList = 1534;
constexpr UINT kIdLabel = 1847, kNumber = 1537, kNameLabel = 1971, kNameEdit = 1002;
constexpr UINT kStore = 1557, kRecall = 1543, kDelete = 1544;
constexpr UINT kFileGroup = 1532;
constexpr UINT kOpenAll = 1540, kOpenOne = 1538, kFileRecall = 1553;
constexpr UINT kSaveAll = 1541, kSaveOne = 1539, kFileStore = 1542;
constexpr UINT kRecallMode = 1533, kStoreMode = 1536; // hidden

DialogTemplate SceneManagerTemplate();

} // namespace res::scene
