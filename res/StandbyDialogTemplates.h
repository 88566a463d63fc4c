#pragma once
// Templates and control ids of the dialogs that stand ready without an opener:
// the link monitor, the link choice, the device number, the model selection
// and the channel-type reset question. Registered by RegisterUiResources.

#include "platform/core/Types.h"

namespace res
{
// Link monitor: the written-data and read-data logs and their Clear button;
// the two boxes and five radio buttons have no function.
constexpr UINT IDD_LOCK_DATA = 109;
constexpr UINT IDC_LOG_WRITTEN = 1221, IDC_LOG_READ = 1024, IDC_LOG_CLEAR = 1222;
constexpr UINT IDC_LOCK_BOX1 = 1884, IDC_LOCK_BOX2 = 1885;
constexpr UINT IDC_LOCK_RADIO1 = 2308, IDC_LOCK_RADIO2 = 2309, IDC_LOCK_RADIO3 = 2310, IDC_LOCK_RADIO4 = 2312,
               IDC_LOCK_RADIO5 = 2313;

// Link choice: USB, network and serial radios, the serial port list; IDOK links.
constexpr UINT IDD_CONNECT = 144;
constexpr UINT IDC_LINK_USB = 1798, IDC_LINK_WIFI = 1799, IDC_LINK_COM = 1888, IDC_PORT_LIST = 1896;

// Device number: change the current id or connect to a device, each with its list.
constexpr UINT IDD_DEVICE = 214;
constexpr UINT IDC_DEVICE_CHANGE_ID = 2140, IDC_DEVICE_CONNECT = 2141, IDC_NEW_ID_LIST = 2142, IDC_DEVICE_LIST = 2143;

// Model selection: one picture button per model variant.
constexpr UINT IDD_SELECT_MODEL = 521;
constexpr UINT IDC_MODEL_VARIANT0 = 2415, IDC_MODEL_VARIANT1 = 2416;
// Its backgrounds (Chinese, English) and the buttons' pictures.
constexpr UINT IDB_SELECT_MODEL_CN = 555, IDB_SELECT_MODEL_EN = 556;
constexpr UINT IDB_VARIANT0_HOVER = 522, IDB_VARIANT0_NORMAL = 523, IDB_VARIANT0_PRESSED = 524;
constexpr UINT IDB_VARIANT1_HOVER = 525, IDB_VARIANT1_NORMAL = 526, IDB_VARIANT1_PRESSED = 527;

// Channel-type reset question: IDOK clears, IDCANCEL (the default) keeps.
constexpr UINT IDD_CHANNEL_TYPE_RESET = 751;

void RegisterStandbyDialogTemplates();
} // namespace res
