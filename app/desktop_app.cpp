#include "app/desktop_app.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <future>
#include <iostream>

#include "app/ad_overlay_view.h"
#include "app/autoplay/auto_player.h"
#include "app/autoplay/autoplay_session.h"
#include "app/autoplay/balance_report.h"
#include "app/game_setup.h"
#include "app/panel_control.h"
#include "app/player_controls.h"
#include "app/window_input.h"
#include "app/window_state.h"
#include "characters/player_controller.h"
#include "core/config.h"
#include "core/main_manager.h"
#include "engine/device.h"
#include "engine/files.h"
#include "engine/localization.h"
#include "engine/scene.h"
#include "render/renderer.h"
#include "render/screenshot.h"
#include "render/sdl_audio.h"
#include "render/window.h"
#include "scene/game_scenes.h"

namespace {

constexpr float kFixedFrame = 1.0f / 60.0f;

// Runs frames until Scene1 is active (the loading scene's bar takes 2 s).
void RunUntilGameScene(engine::Scene& scene) {
  while (!IsShopScene(scene.activeSceneName()) && scene.time.unscaledTime < 30) scene.Frame(kFixedFrame);
}

void ApplyLanguage(const Options& options) {
  if (options.language.empty()) return;
  // For this run only: the saved choice is left as it is.
  engine::Localization::SetLanguage(options.language);
  Config::UpdateLanguage();
}

// The built-in player when --autoplay asks for it, else null.
std::unique_ptr<autoplay::AutoPlayer> MakeAutoPlayer(const Options& options, engine::Scene& scene) {
  if (!options.autoplay) return nullptr;
  auto player = std::make_unique<autoplay::AutoPlayer>(scene);
  player->declineAds = options.declineAds;
  player->SetPace(options.playerPace, options.seed);
  return player;
}

int TakeScreenshot(const Options& options, render::Window& window, render::Renderer& renderer, engine::Scene& scene) {
  double seconds = options.secondsGiven ? options.seconds : 5.0;
  RunUntilGameScene(scene);
  ApplyLanguage(options);
  double start = scene.time.unscaledTime;
  // With --open-panel the shot is of a running game: panels that open by themselves
  // at the start (the sign-in calendar) are closed as soon as they appear.
  bool closeSelfOpened = !options.openPanel.empty();
  // With --autoplay the picture is of the built-in player's game at that moment.
  std::unique_ptr<autoplay::AutoPlayer> autoPlayer = MakeAutoPlayer(options, scene);
  if (autoPlayer) AdOverlayView::AddTo(scene);  // the rewarded ads it takes show, and it closes them
  while (scene.time.unscaledTime - start < seconds) {
    if (autoPlayer) autoPlayer->BeforeFrame();
    scene.Frame(kFixedFrame);
    if (closeSelfOpened && scene.time.unscaledTime - start > 0.5) CloseOpenPanel();
  }
  if (!options.openPanel.empty()) {
    if (CloseOpenPanel()) scene.Run(0.3f, kFixedFrame);
    if (options.openPanel != "none" && !OpenPanelByName(options.openPanel)) {
      std::cerr << "farmtoshelf: --open-panel: unknown panel " << options.openPanel << "\n";
      return 2;
    }
    if (PanelReadyForPicture(options.openPanel)) {
      // Long enough for a camera shot (the blind box) to arrive; a tip floats away after
      // a second, so its picture is taken while it is still rising.
      scene.Run(options.openPanel == "tip" ? 0.4f : 1.5f, kFixedFrame);
    } else {
      // A moving picture (the blind box's running light) is taken the frame the game shows it.
      const double opened = scene.time.unscaledTime;
      while (!PanelReadyForPicture(options.openPanel)) {
        // A thief first walks in from the street.
        if (scene.time.unscaledTime - opened > (options.openPanel == "theft" ? 60 : 5)) {
          std::cerr << "farmtoshelf: --open-panel " << options.openPanel << ": the panel never showed its picture\n";
          return 1;
        }
        scene.Frame(kFixedFrame);
      }
    }
  }
  int w = window.drawableWidth(), h = window.drawableHeight();
  // Two frames: the first fills the text cache, the second is the picture.
  renderer.DrawLetterboxed(scene, w, h);
  renderer.DrawLetterboxed(scene, w, h);
  std::string error;
  if (!render::SaveScreenshot(options.screenshot, w, h, &error)) {
    std::cerr << "farmtoshelf: cannot write the screenshot " << options.screenshot << ": " << error << "\n";
    return 1;
  }
  std::cout << "screenshot written: " << options.screenshot << " (" << w << "x" << h << ")\n";
  return 0;
}

// The game sees the size of the 9:16 picture, not of the letterbox bars around it.
void TellScreenSize(const render::Window& window) {
  const render::PictureRect picture = render::FitPortrait(window.drawableWidth(), window.drawableHeight());
  engine::Device::SetScreenSize(picture.width, picture.height);
}

void RememberWindow(const render::Window& window) {
  const WindowState state{window.windowedWidth(), window.windowedHeight(), window.fullscreen()};
  if (!SaveWindowState(engine::DataFolder::Path(), state))
    std::cerr << "farmtoshelf: cannot write " << WindowStatePath(engine::DataFolder::Path()) << "\n";
}

// One frame of the windowed game at a time: the desktop runs Step in a loop, the
// browser calls it once a frame.
class FrameLoop {
 public:
  FrameLoop(const Options& options, std::unique_ptr<render::Window> window, std::unique_ptr<render::Renderer> renderer,
            std::unique_ptr<engine::Scene> scene)
      : options_(options),
        window_(std::move(window)),
        renderer_(std::move(renderer)),
        scene_(std::move(scene)),
        // With --autoplay the built-in player plays and the person watches: the mouse,
        // the keys and Esc are left to it.
        autoPlayer_(MakeAutoPlayer(options, *scene_)),
        recorder_(&std::cout),
        last_(std::chrono::steady_clock::now()) {
    // The game's vibrations rumble the gamepads, for as long as the window is open.
    engine::Device::SetVibrator([w = window_.get()](float strength, int ms) { w->Rumble(strength, ms); });
  }
  ~FrameLoop() { engine::Device::SetVibrator({}); }
  FrameLoop(const FrameLoop&) = delete;
  FrameLoop& operator=(const FrameLoop&) = delete;

  // Runs one frame; false once the game is to end.
  bool Step() {
    engine::Scene& scene = *scene_;
    render::Window& window = *window_;
    render::WindowEvents ev = window.PollEvents(autoPlayer_ ? nullptr : &scene.ui);
    if (ev.quit) return false;
    if (ev.resized) {
      TellScreenSize(window);
      // Kept once the size has settled (a drag resizes every frame), so a game that is
      // killed later still reopens at it.
      rememberAt_ = played_ + 1.0;
    }
    if (ev.fullscreenToggled) RememberWindow(window);
    if (rememberAt_ >= 0 && played_ >= rememberAt_) {
      RememberWindow(window);
      rememberAt_ = -1;
    }
    if (!autoPlayer_) controls_.Apply(ReadInput(ev, window), &scene);
    auto now = std::chrono::steady_clock::now();
    float dt = std::chrono::duration<float>(now - last_).count();
    last_ = now;
    // A long stall (a dragged window) must not jump the game forward.
    dt = std::clamp(dt, 0.0f, 0.1f);
    if (autoPlayer_) autoPlayer_->BeforeFrame();
    scene.Frame(dt);
    if (autoPlayer_ && autoPlayer_->playing()) recorder_.Observe(autoPlayer_->view(), autoPlayer_->playTime());
    played_ += dt;
    if (!languageApplied_ && IsShopScene(scene.activeSceneName())) {
      ApplyLanguage(options_);
      AdOverlayView::AddTo(scene);
      languageApplied_ = true;
    }
    renderer_->DrawLetterboxed(scene, window.drawableWidth(), window.drawableHeight());
    window.SwapBuffers();
    if (!audioStarted_) {
      // Once the first picture is up: opening the sound device (a sound server's
      // connection and stream) waits no longer before it, and the loading screen is silent.
      scene.audio.SetBackend(std::make_shared<render::SdlAudioBackend>());
      audioStarted_ = true;
    }
    return !(options_.secondsGiven && played_ >= options_.seconds);
  }

  // Keeps the window's size and writes the built-in player's report; the exit status.
  int Finish() {
    RememberWindow(*window_);
    if (!autoPlayer_ || !autoPlayer_->playing()) return 0;
    const autoplay::Pacing& pacing = recorder_.Finish(autoPlayer_->view(), autoPlayer_->playTime());
    if (options_.balanceReport.empty()) return 0;
    std::string error;
    if (!autoplay::WriteBalanceReport(pacing, options_.balanceReport, options_.seed,
                                      autoplay::RunModeName(options_.declineAds, options_.ads == "none",
                                                            options_.isDisableAds.value_or(false), options_.playerPace),
                                      &error)) {
      std::cerr << "farmtoshelf: --balance-report: " << error << "\n";
      return 1;
    }
    std::cout << "balance report written to " << options_.balanceReport << " (balance.csv, balance.png)\n";
    return 0;
  }

 private:
  const Options options_;
  std::unique_ptr<render::Window> window_;
  std::unique_ptr<render::Renderer> renderer_;
  std::unique_ptr<engine::Scene> scene_;
  std::unique_ptr<autoplay::AutoPlayer> autoPlayer_;
  autoplay::PacingRecorder recorder_;
  PlayerControls controls_;
  bool languageApplied_ = false;
  bool audioStarted_ = false;
  std::chrono::steady_clock::time_point last_;
  double played_ = 0;
  double rememberAt_ = -1;  // when to keep the window's new size, -1 for nothing to keep
};

}  // namespace

void ShowStartupError(const std::string& text) {
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Farm to Shelf", text.c_str(), nullptr) != 0)
    std::cerr << "farmtoshelf: the message box cannot be shown: " << SDL_GetError() << "\n";
}

int RunDesktop(const Options& options) {
#ifdef __GLIBC__
  // Blocks of a megabyte or more (decoded pictures, the GL driver's textures and
  // buffers) go back to the system when freed. By default the allocator raises this
  // bound to the largest block freed so far, and the window then kept the room of every
  // large block it ever freed as heap it does not return (9 MB at 1080 x 1920).
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
  bool shot = !options.screenshot.empty();
  std::string error;
  // The window system and the GL libraries start first; the game's files and its save
  // are read on a thread beside the opening of the window (the window system has set
  // its locale by then).
  const bool video = render::Window::StartWindowSystem(&error);
#ifdef __EMSCRIPTEN__
  constexpr std::launch kBeside = std::launch::deferred;  // the page has one thread: set up when asked
#else
  constexpr std::launch kBeside = std::launch::async;
#endif
  std::future<SetupResult> setup = std::async(kBeside, [&options] { return SetUpGame(options); });
  render::WindowOptions wo;
  wo.hidden = shot;
  // Shown once the game has its files and save: a start that fails shows only its message.
  wo.shownLater = !shot;
  // Screenshots keep the default size, so pictures compare run to run.
  if (!shot) {
    std::string warning;
    const WindowState saved =
        LoadWindowState(options.dataDir.empty() ? engine::DataFolder::DefaultPath() : options.dataDir, &warning);
    if (!warning.empty()) std::cerr << "farmtoshelf: " << warning << "\n";
    wo.width = saved.width;
    wo.height = saved.height;
    wo.fullscreen = saved.fullscreen;
  }
  auto window = video ? render::Window::Open(wo, &error) : nullptr;
  const SetupResult ready = setup.get();
  if (!ready.ok) {
    std::cerr << "farmtoshelf: " << ready.error << "\n";
    if (!shot) ShowStartupError(ready.error);
    return 1;
  }
  if (!ready.notice.empty()) std::cerr << "farmtoshelf: " << ready.notice << "\n";
  if (!window) {
    std::cerr << "farmtoshelf: cannot open a window: " << error << "\n"
              << "Run ./play --headless to play without a window.\n";
    return 1;
  }
  if (!shot) window->Show();
  auto renderer = render::Renderer::Create(&error);
  if (!renderer) {
    std::cerr << "farmtoshelf: the renderer cannot start: " << error << "\n";
    return 1;
  }
  TellScreenSize(*window);
  auto scene = std::make_unique<engine::Scene>(options.seed);
  scene->LoadScene(kLoadingSceneName);
  if (shot) {
    const int status = TakeScreenshot(options, *window, *renderer, *scene);
#ifdef __EMSCRIPTEN__
    // The page goes on showing the picture: its canvas keeps the window's GL context.
    static_cast<void>(window.release());
    static_cast<void>(renderer.release());
#endif
    return status;
  }

  auto loop = std::make_unique<FrameLoop>(options, std::move(window), std::move(renderer), std::move(scene));
#ifdef __EMSCRIPTEN__
  // The browser calls each frame when it paints, and the page lives on after main
  // returns: the loop keeps itself until the game ends.
  emscripten_set_main_loop_arg(
      [](void* raw) {
        auto* running = static_cast<FrameLoop*>(raw);
        if (running->Step()) return;
        emscripten_cancel_main_loop();
        running->Finish();
        delete running;
        EM_ASM(Module.ftsEnded());  // the page says the game has ended
      },
      loop.release(), 0, false);
  return 0;
#else
  while (loop->Step()) {
  }
  return loop->Finish();
#endif
}
