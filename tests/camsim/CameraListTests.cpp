// Exports, the camera list, configuration rereads, faults of InitCamera / GetCameraParams and
// list-change notifications.
#include "CamSimFixture.h"

#include <cstring>
#include <set>

using CameraListTest = CamSimTest;

// Reads the export table straight from the loaded image: the DOS header's e_lfanew leads to the NT
// headers, read in their 32-bit layout, and every name entry is an offset added to the module
// base. Counting the names and finding each expected name once, and through GetProcAddress, shows
// the DLL exports no other names.
TEST_F(CameraListTest, ExportsExactlyTheTwentyUndecoratedFunctions)
{
    const uint8_t* base = reinterpret_cast<const uint8_t*>(Dcam().module);
    auto dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    auto nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    auto exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + dir.VirtualAddress);
    EXPECT_EQ(exports->NumberOfNames, 20u);
    std::set<std::string> names;
    auto nameRvas = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
    for (DWORD i = 0; i < exports->NumberOfNames; ++i)
        names.insert(reinterpret_cast<const char*>(base + nameRvas[i]));
    for (const char* name : DCAMAPI_FUNCTION_NAMES) {
        EXPECT_EQ(names.count(name), 1u) << name;
        EXPECT_NE(GetProcAddress(Dcam().module, name), nullptr) << name;
    }
}

TEST_F(CameraListTest, DefaultsWithoutConfigurationGiveOneUsbAndOneOtherCamera)
{
    // With the variable removed the DLL has no configuration file to read, so the expectations
    // below are its built-in values.
    SetEnvironmentVariableA(CAMSIM_CONFIG_VARIABLE, nullptr);
    Register();
    std::vector<std::string> names = CameraNames();
    ASSERT_EQ(names, (std::vector<std::string>{kUsbCamera, kFwCamera}));
    for (const std::string& name : names) {
        EXPECT_EQ(Dcam().InitCamera(name.c_str()), 1);
        CameraParams p = Params(name);
        EXPECT_STREQ(p.modelName, name.c_str());
        EXPECT_EQ(p.modeCount, 4u);
        EXPECT_EQ(p.currentMode, 0u);
        const VideoModeInfo& mode = p.modes[0];
        EXPECT_EQ(mode.width, 640u);
        EXPECT_EQ(mode.height, 480u);
        EXPECT_EQ(mode.depth, 16u);
        EXPECT_EQ(mode.formatCode, 110u);  // 12 significant bits
        EXPECT_TRUE(DcamInquiryPresent(*DcamInquiryWord(p, DCAM_FEATURE_TRIGGER)));
        EXPECT_EQ(DcamInquiryMin(*DcamInquiryWord(p, DCAM_FEATURE_CONTRAST)), 0u);
        EXPECT_EQ(DcamInquiryMax(*DcamInquiryWord(p, DCAM_FEATURE_CONTRAST)), 4095u);
        // Only the low four bits are compared, so whatever the higher bits of presetCount hold
        // does not affect the test.
        EXPECT_EQ(p.presetCount & 0xF, 3u);
    }
}

TEST_F(CameraListTest, ListFollowsTheConfiguredCountAndNames)
{
    struct Case {
        int count;
        const char* name2;
    } cases[] = {{0, nullptr}, {3, "net-QB20-7"}, {99, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        Config(CAMSIM_SECTION, "Count", c.count);
        if (c.name2)
            Config("Camera2", "Name", c.name2);
        Register();
        CameraListInfo* list = new CameraListInfo;
        // Filling the block with 0x55 first makes any count or name the DLL leaves unwritten show
        // up as a wrong value.
        std::memset(list, 0x55, sizeof(*list));
        EXPECT_EQ(Dcam().GetCameraList(list), c.count);
        EXPECT_EQ(list->count, static_cast<uint32_t>(c.count));
        std::set<std::string> unique;
        for (int i = 0; i < c.count; ++i)
            unique.insert(list->names[i]);
        EXPECT_EQ(unique.size(), static_cast<size_t>(c.count));
        if (c.name2) {
            EXPECT_STREQ(list->names[2], c.name2);
        }
        // The default names count upwards from the first camera's: index 98 gives 0017 + 98 =
        // 0115.
        if (c.count == 99) {
            EXPECT_STREQ(list->names[98], "net-VX1612-0115");
        }
        delete list;
    }
}

TEST_F(CameraListTest, GetCameraListRereadsOnlyAChangedConfiguration)
{
    Register();
    ASSERT_EQ(Dcam().SetCameraFeature(kUsbCamera, DCAM_FEATURE_BRIGHTNESS, 200), 1);
    // CameraNames goes through GetCameraList; with the file unchanged, the brightness written
    // above must survive it.
    CameraNames();
    EXPECT_EQ(Feature(kUsbCamera, DCAM_FEATURE_BRIGHTNESS), 200u) << "unchanged file: state kept";

    Config("Camera1", "Name", "net-QB20-0001");
    EXPECT_EQ(CameraNames(), (std::vector<std::string>{kUsbCamera, "net-QB20-0001"}));
    // After a reread the cameras are initialised again, as the library would do, before their
    // features are read; 128 is the brightness a fresh camera starts with.
    InitialiseAll();
    EXPECT_EQ(Feature(kUsbCamera, DCAM_FEATURE_BRIGHTNESS), 128u) << "changed file: cameras start afresh";

    ASSERT_EQ(Dcam().SetCameraFeature(kUsbCamera, DCAM_FEATURE_BRIGHTNESS, 7), 1);
    Register();
    EXPECT_EQ(Feature(kUsbCamera, DCAM_FEATURE_BRIGHTNESS), 128u) << "RegisterApp always starts afresh";
}

// Each fault key hits one camera: Camera0 fails InitCamera, Camera1 fails GetCameraParams, and
// Camera2, which exists only because Count is raised to 3, has no parameter block at all.
TEST_F(CameraListTest, CameraFaultsAreReportedByInitCameraAndGetCameraParams)
{
    Config("Camera0", "InitFails", 1);
    Config("Camera1", "ParamsFail", 1);
    Config(CAMSIM_SECTION, "Count", 3);
    Config("Camera2", "NoParams", 1);
    Register();
    EXPECT_EQ(Dcam().InitCamera(kUsbCamera), 0);
    EXPECT_EQ(Dcam().InitCamera(kFwCamera), 1);
    EXPECT_EQ(Dcam().InitCamera("no-such-camera"), 0);

    CameraParams* block = nullptr;
    EXPECT_EQ(Dcam().GetCameraParams(kFwCamera, &block), 0);
    EXPECT_NE(block, nullptr) << "a failing camera still hands out its block";
    block = nullptr;
    // The third camera's default name follows the same numbering: 0017 + 2 = 0019.
    EXPECT_EQ(Dcam().GetCameraParams("net-VX1612-0019", &block), 0);
    EXPECT_EQ(block, nullptr) << "a block never given";
}

// The DisplayName replaces the text in modelName, and GetCameraID maps that text back to the
// listed name, which it writes into the scratch buffer.
TEST_F(CameraListTest, GetCameraIdFindsTheCameraByItsModelText)
{
    Config("Camera1", "DisplayName", "VX1612 FireWire");
    Register();
    CameraParams p = Params(kFwCamera);
    char scratch[CAMERA_ID_SCRATCH_SIZE] = "";
    EXPECT_EQ(Dcam().GetCameraID(p.modelName, scratch), 1);
    EXPECT_STREQ(p.modelName, "VX1612 FireWire");
    EXPECT_STREQ(scratch, kFwCamera);
    char unknown[CAMERA_MODEL_NAME_SIZE] = "nobody";
    EXPECT_EQ(Dcam().GetCameraID(unknown, scratch), 0);
}

TEST_F(CameraListTest, RegisterAppFailsOnRequestAndWithoutWindow)
{
    // A null window is refused even before any fault is configured.
    EXPECT_EQ(Dcam().RegisterApp(nullptr), 0);
    Config(CAMSIM_SECTION, "RegisterFails", 1);
    EXPECT_EQ(Dcam().RegisterApp(m_window), 0);
}

TEST_F(CameraListTest, ListChangeOnDemandPostsOrSendsTheConfiguredMessage)
{
    const struct {
        UINT message;
        int send;
    } cases[] = {{WM_USER + 301u, 0}, {WM_USER + 302u, 0}, {WM_USER + 301u, 1}, {WM_USER + 302u, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.message << " send " << c.send);
        ReceivedMessages().clear();
        // The key holds the offset from WM_USER, so 301 here makes the DLL use WM_USER + 301.
        Config(CAMSIM_SECTION, "ListChangeMessage", static_cast<long>(c.message - WM_USER));
        Config(CAMSIM_SECTION, "ListChangeSend", c.send);
        Register();
        ASSERT_TRUE(CamSimRequestListChange());
        bool sent = false;
        EXPECT_TRUE(WaitForMessage(c.message, 5000, &sent));
        EXPECT_EQ(sent, c.send != 0);
        Dcam().DeRegisterApp(m_window);
        // Keeps the fixture's flag in step with the direct DeRegisterApp call above.
        m_registered = false;
        EXPECT_FALSE(CamSimRequestListChange()) << "no watcher after DeRegisterApp";
    }
}

// The watcher waits inside SendMessageA for this thread; DeRegisterApp must answer it, not hang.
TEST_F(CameraListTest, DeRegisterAppAnswersAListChangeSentMeanwhile)
{
    Config(CAMSIM_SECTION, "ListChangeSend", 1);
    Register();
    ASSERT_TRUE(CamSimRequestListChange());
    EXPECT_TRUE(WaitForUnansweredSend(5000)) << "the watcher sent no list change";
    // The watcher's SendMessage is still waiting, so nothing has reached the window yet.
    EXPECT_TRUE(ReceivedMessages().empty());
    // DeRegisterApp has to let the waiting send through; that is why exactly one sent list-change
    // message is recorded afterwards.
    Dcam().DeRegisterApp(m_window);
    m_registered = false;
    ASSERT_EQ(ReceivedMessages().size(), 1u);
    EXPECT_EQ(ReceivedMessages()[0].message, DCAM_MSG_LIST_CHANGED);
    EXPECT_TRUE(ReceivedMessages()[0].sent);
}
