#pragma once
// Control numbers of the wizard window (window 0). Every number here names one control;
// a number the wizard never creates addresses nothing.

namespace vessilo {
namespace control {

inline constexpr int kNextButton = 1001;
inline constexpr int kBackButton = 1002;
inline constexpr int kCancelButton = 1003;
inline constexpr int kOkButton = 1004;
inline constexpr int kFinishButton = 1005;
inline constexpr int kExitButton = 1006;
inline constexpr int kSettingsButton = 1007;
inline constexpr int kSideImage = 1008;
inline constexpr int kHeaderTitle = 1009;
inline constexpr int kVersionLabel = 1010;

// Page panels, their background pictures (panel + 10) and titles (panel + 20).
inline constexpr int kPageSelectMeter = 1201;
inline constexpr int kPageInstructions = 1202;
inline constexpr int kPageDoImport = 1203;
inline constexpr int kPageSelectFile = 1204;
inline constexpr int kPageSelectUser = 1205;
inline constexpr int kPageComplete = 1206;
inline constexpr int kPageError = 1207;
inline constexpr int kBackgroundOffset = 10;
inline constexpr int kTitleOffset = 20;

// "SELECTMETER"
inline constexpr int kSourceTypeLabel = 1301;
inline constexpr int kSourceTypeList = 1302;
inline constexpr int kDeviceLabel = 1303;
inline constexpr int kDeviceList = 1304;
// "INSTRUCTIONS"
inline constexpr int kInstructionsText = 1311;
inline constexpr int kReadyHint = 1312;
// "DOIMPORT"
inline constexpr int kPcCablePicture = 1321;
inline constexpr int kDevicePicture = 1322;
inline constexpr int kProgressBar = 1323;
inline constexpr int kStatusText = 1324;
// "SELECTFILE"
inline constexpr int kFilePrompt = 1331;
inline constexpr int kFileFrame = 1332;
inline constexpr int kFilePathText = 1333;
inline constexpr int kSelectFileButton = 1334;
// "SELECTUSER"
inline constexpr int kUserLabel = 1341;
inline constexpr int kUserList = 1342;
inline constexpr int kCheckAllButton = 1343;
inline constexpr int kUncheckAllButton = 1344;
// "COMPLETE"
inline constexpr int kSummaryList = 1351;
// "ERROR"
inline constexpr int kErrorPicture = 1361;
inline constexpr int kErrorText = 1362;

}  // namespace control
}  // namespace vessilo
