#pragma once
// The native entry points that the host calls. The host may call them on any thread and at any
// time after the library is loaded, also before the first scene runs: each copies what it was
// given and hands the work to the engine's thread, where it runs at the start of the next frame.
#include <string>
#include <vector>

class AndroidJNI {
public:
    static void getMorePath(const std::string& path);
    static void isMoreAppShowFromService(bool show);
    static void isshowFullAdAtLevelScreenFromService(bool show);
    static void PauseView();
    static void ResumeView();
    static void FullAdClosedCallback(bool closed);
    static void getMoreAppImgPath(const std::vector<std::string>& paths,
                                  const std::vector<std::string>& links);
    static void getMoreAppBtnImgPath(const std::vector<std::string>& paths,
                                     const std::vector<std::string>& links);
    static void getMoreAppExtras(const std::vector<int>& values);
    static void InternetFalseCallback();
    static void InternetTrueCallback();
    static void SignInSuccessfully();
    static void SignOutSuccessfully();
    static void ScaleMyView(const std::string& number);
};

namespace shell {

// The number ScaleMyView takes: leading blanks, an optional sign and decimal digits, read up to
// the first other character; 0 when there are no digits or the value does not fit an int.
int parseViewScale(const std::string& text);

// Makes every entry point callable by name, with its JNI signature, through the stand-in host
// registry (the runner's `host ENTRY ARGS`), and hands the registry the host's static methods.
// Safe to call any number of times: a second call registers the same functions again.
void registerHostEntryPoints();

}  // namespace shell
