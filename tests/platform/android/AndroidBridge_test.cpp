// The Android bridge against a real JVM: the Java classes compiled next to
// this test stand in for the app's main class and the engine's support class
// and record each call in static fields, which the test reads back via JNI.
#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <thread>
#include <vector>

#include "app/AppiraterHelper.h"
#include "app/KiipHelper.h"
#include "app/OSHelper.h"
#include "app/PlatformDialog.h"
#include "engine/core/NotificationCenter.h"
#include "platform/android/AndroidBridge.h"

namespace {

// Class names are written with slashes, the form that JNI's FindClass expects.
constexpr const char* kMain = "org/halcyra/bridgetest/BridgeMain";
constexpr const char* kHelper = "org/halcyra/bridgetest/BridgeEngineHelper";
constexpr const char* kEmpty = "org/halcyra/bridgetest/BridgeEmpty";
constexpr const char* kThrowing = "org/halcyra/bridgetest/BridgeThrowing";

// Both are set by JvmEnvironment. A JNIEnv is valid only on the thread it was given to, here the
// one that runs the tests, so code on other threads may use gVm but not gEnv.
JavaVM* gVm = nullptr;
JNIEnv* gEnv = nullptr;

// One virtual machine serves the whole run, because JNI does not support creating another in the
// same process once the first was destroyed. Static Java fields therefore live on from test to
// test.
class JvmEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // The options point into these two strings, which must stay alive and unchanged until
    // JNI_CreateJavaVM returns. The second option makes the machine check JNI calls for misuse.
    std::string classPath = std::string("-Djava.class.path=") + HALCYRA_ANDROID_TEST_CLASSES;
    std::string checks = "-Xcheck:jni";
    JavaVMOption options[2];
    options[0].optionString = &classPath[0];
    options[1].optionString = &checks[0];
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_6;
    args.nOptions = 2;
    args.options = options;
    // With JNI_FALSE, an option the machine does not know makes the creation fail instead of being
    // skipped.
    args.ignoreUnrecognized = JNI_FALSE;
    void* env = nullptr;
    ASSERT_EQ(JNI_CreateJavaVM(&gVm, &env, &args), JNI_OK);
    gEnv = static_cast<JNIEnv*>(env);
  }
  void TearDown() override {
    if (gVm) gVm->DestroyJavaVM();
    gVm = nullptr;
    gEnv = nullptr;
  }
};

// Registered while globals are initialised, so before the tests start. GoogleTest takes ownership
// of the environment, and this pointer must not be deleted.
const ::testing::Environment* const kJvm = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

class AndroidBridgeTest : public ::testing::Test {
 protected:
  // The local frame comes first so that references made from here on belong to it. The reset
  // clears counts left by the previous test, and attaching anew undoes a test that attached other
  // classes or no machine.
  void SetUp() override {
    ASSERT_NE(gEnv, nullptr) << "no JVM";
    ASSERT_EQ(gEnv->PushLocalFrame(64), JNI_OK);
    callStatic(kMain, "reset");
    callStatic(kHelper, "reset");
    halcyraBridgeAttach(gVm, kMain, kHelper);
    ASSERT_FALSE(gEnv->ExceptionCheck());
  }
  // Runs even when SetUp() stopped early, hence the null check. A pending exception is reported
  // and then cleared so that it cannot spill into the next test; popping the frame frees the local
  // references still in it.
  void TearDown() override {
    if (!gEnv) return;
    EXPECT_FALSE(gEnv->ExceptionCheck()) << "a Java exception was left pending";
    gEnv->ExceptionClear();
    gEnv->PopLocalFrame(nullptr);
  }

  // Returns a new local reference, which the caller should delete when done with it.
  jclass cls(const char* name) {
    jclass c = gEnv->FindClass(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  // The method must be static, take no arguments and return nothing, as "()V" says.
  void callStatic(const char* className, const char* method) {
    jclass c = cls(className);
    gEnv->CallStaticVoidMethod(c, gEnv->GetStaticMethodID(c, method, "()V"));
    EXPECT_FALSE(gEnv->ExceptionCheck()) << className << "." << method;
    gEnv->DeleteLocalRef(c);
  }
  int staticInt(const char* className, const char* field) {
    jclass c = cls(className);
    const int value = gEnv->GetStaticIntField(c, gEnv->GetStaticFieldID(c, field, "I"));
    gEnv->DeleteLocalRef(c);
    return value;
  }
  bool staticBool(const char* className, const char* field) {
    jclass c = cls(className);
    const bool value = gEnv->GetStaticBooleanField(c, gEnv->GetStaticFieldID(c, field, "Z"));
    gEnv->DeleteLocalRef(c);
    return value;
  }
  // A Java null reads as "<null>", so that a test can tell it from an empty string.
  std::string staticString(const char* className, const char* field) {
    jclass c = cls(className);
    auto text = static_cast<jstring>(
        gEnv->GetStaticObjectField(c, gEnv->GetStaticFieldID(c, field, "Ljava/lang/String;")));
    std::string result = "<null>";
    if (text) {
      const char* chars = gEnv->GetStringUTFChars(text, nullptr);
      // The characters must be copied before they are released, since the pointer is not valid
      // afterwards.
      result = chars;
      gEnv->ReleaseStringUTFChars(text, chars);
      gEnv->DeleteLocalRef(text);
    }
    gEnv->DeleteLocalRef(c);
    return result;
  }
  // A null value stores a Java null in the field, which is how the path test makes Java return no
  // path.
  void setUserFilesDir(const char* value) {
    jclass c = cls(kMain);
    jstring text = value ? gEnv->NewStringUTF(value) : nullptr;
    gEnv->SetStaticObjectField(c, gEnv->GetStaticFieldID(c, "userFilesDir", "Ljava/lang/String;"), text);
    if (text) gEnv->DeleteLocalRef(text);
    gEnv->DeleteLocalRef(c);
  }
  // True once the object behind the WeakReference in `field` has been
  // collected: nothing, a forgotten native local reference included, still
  // holds it.
  bool collected(const char* className, const char* field) {
    jclass system = cls("java/lang/System");
    jmethodID gc = gEnv->GetStaticMethodID(system, "gc", "()V");
    jclass weakClass = cls("java/lang/ref/WeakReference");
    jmethodID get = gEnv->GetMethodID(weakClass, "get", "()Ljava/lang/Object;");
    jclass c = cls(className);
    jobject weak = gEnv->GetStaticObjectField(
        c, gEnv->GetStaticFieldID(c, field, "Ljava/lang/ref/WeakReference;"));
    EXPECT_NE(weak, nullptr) << field << " was never recorded";
    bool gone = false;
    // System.gc() is only a request, so it is tried up to ten times. get() returns a strong local
    // reference, which must be deleted in each round or this loop would itself keep the object
    // alive.
    for (int attempt = 0; weak && attempt < 10 && !gone; ++attempt) {
      gEnv->CallStaticVoidMethod(system, gc);
      EXPECT_FALSE(gEnv->ExceptionCheck());
      jobject target = gEnv->CallObjectMethod(weak, get);
      EXPECT_FALSE(gEnv->ExceptionCheck());
      gone = target == nullptr;
      if (target) gEnv->DeleteLocalRef(target);
    }
    for (jobject ref : {static_cast<jobject>(system), static_cast<jobject>(weakClass),
                        static_cast<jobject>(c), weak})
      if (ref) gEnv->DeleteLocalRef(ref);
    return gone;
  }
};

TEST_F(AndroidBridgeTest, DatabasePathKeepsTheTextUpToItsLastSlash) {
  struct Case {
    const char* fromJava;
    const char* expected;
  };
  // The text is cut just after its last slash: "/data/data/org.halcyra/files" loses "files", while
  // a path that ends in a slash stays whole. Text without a slash is returned unchanged, and a
  // Java null becomes an empty string.
  const Case cases[] = {
      {"/data/data/org.halcyra/files/", "/data/data/org.halcyra/files/"},
      {"/data/data/org.halcyra/files", "/data/data/org.halcyra/"},
      {"/data/user/0/org.halcyra/files/game", "/data/user/0/org.halcyra/files/"},
      {"files", "files"},
      {"", ""},
      {nullptr, ""},
  };
  int calls = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fromJava ? c.fromJava : "<null>");
    setUserFilesDir(c.fromJava);
    EXPECT_EQ(OSHelper::getDatabasePath(), c.expected);
    // The count grows by one per case, so the path is asked of Java on each call and not
    // remembered from the last one.
    EXPECT_EQ(staticInt(kMain, "userFilesDirCalls"), ++calls);
    EXPECT_FALSE(gEnv->ExceptionCheck());
  }
}

TEST_F(AndroidBridgeTest, RatingEventsPassTheirFlag) {
  AppiraterHelper::AppEnteredForeground(false);
  EXPECT_EQ(staticInt(kMain, "enteredForegroundCalls"), 1);
  EXPECT_FALSE(staticBool(kMain, "lastEnteredForeground"));
  AppiraterHelper::AppEnteredForeground(true);
  EXPECT_EQ(staticInt(kMain, "enteredForegroundCalls"), 2);
  EXPECT_TRUE(staticBool(kMain, "lastEnteredForeground"));

  AppiraterHelper::UserDidSignificantEvent(true);
  EXPECT_EQ(staticInt(kMain, "significantEventCalls"), 1);
  EXPECT_TRUE(staticBool(kMain, "lastSignificantEvent"));
  // Still 2 from above: the significant event must not reach the foreground method.
  EXPECT_EQ(staticInt(kMain, "enteredForegroundCalls"), 2);
}

TEST_F(AndroidBridgeTest, RewardMomentAndDialogPassTheirTexts) {
  KiipHelper::saveMoment("Playing Halcyra");
  EXPECT_EQ(staticInt(kMain, "saveMomentCalls"), 1);
  EXPECT_EQ(staticString(kMain, "lastMoment"), "Playing Halcyra");

  // The two escaped bytes are one UTF-8 letter outside ASCII, which must come back from Java
  // unchanged.
  showDialogEx("Reset all progress? \xC3\xA4", "Reset", "event_message_reset_yes", "event_message_reset_no");
  EXPECT_EQ(staticInt(kHelper, "showDialogCalls"), 1);
  EXPECT_EQ(staticString(kHelper, "lastMessage"), "Reset all progress? \xC3\xA4");
  EXPECT_EQ(staticString(kHelper, "lastTitle"), "Reset");
  EXPECT_EQ(staticString(kHelper, "lastYes"), "event_message_reset_yes");
  EXPECT_EQ(staticString(kHelper, "lastNo"), "event_message_reset_no");
}

TEST_F(AndroidBridgeTest, EveryLocalReferenceIsReleased) {
  OSHelper::getDatabasePath();
  KiipHelper::saveMoment("Playing Halcyra");
  showDialogEx("message", "title", "yes", "no");
  // The frame pushed in SetUp() is still open here, so a local reference left behind by the bridge
  // would keep its object alive and fail the check.
  EXPECT_TRUE(collected(kMain, "lastReturnedDir")) << "the returned path is still referenced";
  EXPECT_TRUE(collected(kMain, "lastMomentArgument")) << "the moment's Java string was not released";
  EXPECT_TRUE(collected(kHelper, "lastMessageArgument")) << "the dialog's Java strings were not released";
}

TEST_F(AndroidBridgeTest, MissingMethodsAndClassesTakeTheFallback) {
  for (const char* mainClass : {kEmpty, "org/halcyra/bridgetest/NoSuchClass"}) {
    SCOPED_TRACE(mainClass);
    // Replaces the classes attached in SetUp(). First the class exists but lacks the methods, then
    // the class itself cannot be found; neither may leave an exception pending.
    halcyraBridgeAttach(gVm, mainClass, mainClass);
    EXPECT_FALSE(gEnv->ExceptionCheck());
    EXPECT_EQ(OSHelper::getDatabasePath(), "");
    EXPECT_FALSE(gEnv->ExceptionCheck());
    AppiraterHelper::AppEnteredForeground(false);
    AppiraterHelper::UserDidSignificantEvent(true);
    KiipHelper::saveMoment("Playing Halcyra");
    showDialogEx("message", "title", "yes", "no");
    EXPECT_FALSE(gEnv->ExceptionCheck());
  }
  // The recording classes were called zero times, so the bridge did not fall back on the classes
  // attached earlier.
  EXPECT_EQ(staticInt(kMain, "userFilesDirCalls"), 0);
  EXPECT_EQ(staticInt(kMain, "saveMomentCalls"), 0);
  EXPECT_EQ(staticInt(kHelper, "showDialogCalls"), 0);
}

TEST_F(AndroidBridgeTest, ExceptionsThrownByJavaAreCleared) {
  halcyraBridgeAttach(gVm, kThrowing, kHelper);
  // A call that throws gives the same empty path as a missing method. The exception must be gone
  // on return, because most JNI calls are not allowed while one is pending.
  EXPECT_EQ(OSHelper::getDatabasePath(), "");
  EXPECT_FALSE(gEnv->ExceptionCheck());
  KiipHelper::saveMoment("Playing Halcyra");
  EXPECT_FALSE(gEnv->ExceptionCheck());
}

TEST_F(AndroidBridgeTest, WithoutAVirtualMachineNothingHappens) {
  halcyraBridgeAttach(nullptr, kMain, kHelper);
  EXPECT_EQ(OSHelper::getDatabasePath(), "");
  AppiraterHelper::AppEnteredForeground(false);
  KiipHelper::saveMoment("Playing Halcyra");
  // Attached again before the count is read: the calls made without a machine were dropped, not
  // kept for later.
  halcyraBridgeAttach(gVm, kMain, kHelper);
  EXPECT_EQ(staticInt(kMain, "enteredForegroundCalls"), 0);
}

TEST_F(AndroidBridgeTest, AThreadUnknownToJavaIsAttachedForTheCallOnly) {
  bool detachedAfterwards = false;
  std::thread([&] {
    AppiraterHelper::UserDidSignificantEvent(true);
    void* env = nullptr;
    // GetEnv reports on the calling thread, so the question has to be asked on this thread, after
    // the bridge call and before the thread ends.
    detachedAfterwards = gVm->GetEnv(&env, JNI_VERSION_1_6) == JNI_EDETACHED;
  }).join();
  EXPECT_EQ(staticInt(kMain, "significantEventCalls"), 1);
  EXPECT_TRUE(detachedAfterwards);
}

TEST_F(AndroidBridgeTest, TheDialogsAnswerIsPostedByName) {
  auto& centre = engine::NotificationCenter::shared();
  // Makes this the engine thread, so both answers below are delivered as they are posted and no
  // deliverQueued() is needed.
  centre.setEngineThread(std::this_thread::get_id());
  std::vector<std::string> seen;
  int owner = 0;
  for (const char* name : {"event_message_reset_yes", "event_message_reset_no"})
    centre.addObserver(&owner, name, [&seen, name](engine::Ref* object) {
      EXPECT_EQ(object, nullptr);
      seen.push_back(name);
    });

  // From Java, through the method bound at attach time.
  jclass helper = cls(kHelper);
  jstring yes = gEnv->NewStringUTF("event_message_reset_yes");
  gEnv->CallStaticVoidMethod(helper, gEnv->GetStaticMethodID(helper, "answer", "(Ljava/lang/String;)V"), yes);
  ASSERT_FALSE(gEnv->ExceptionCheck());
  // Through the exported symbol, as a shell whose class has the default name links it.
  jstring no = gEnv->NewStringUTF("event_message_reset_no");
  Java_org_halcyra_engine_EngineHelper_nativeNotify(gEnv, helper, no);
  gEnv->DeleteLocalRef(no);
  gEnv->DeleteLocalRef(yes);
  gEnv->DeleteLocalRef(helper);

  EXPECT_EQ(seen, (std::vector<std::string>{"event_message_reset_yes", "event_message_reset_no"}));
  // The observers refer to locals of this test and the centre is shared, so they must not stay
  // registered.
  centre.removeAllObservers(&owner);
}

}  // namespace
