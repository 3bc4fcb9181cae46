// ShopsPanel: the shops the player owns. A side-bar button, shown once a second shop
// is open or once this shop's last quest is claimed, opens a list of every shop with
// how much of it is built; the next shop is opened there for its price, and an open
// shop is reached through the loading scene. Which shops are open and which was last
// played are global keys ("openShops", "curShop"), written only when the player
// opens or travels, so a save from before has neither and starts in the first shop.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "engine/scene.h"
#include "engine/ui.h"

class ShopsPanel : public Singleton<ShopsPanel> {
 public:
  static constexpr const char* kOpenShopsKey = "openShops";  // how many shops are open; absent: 1

  struct Shop {
    std::string sceneId;                // "Scene1"
    std::string nameTerm;               // the term of the shop's name
    std::vector<std::string> areaKeys;  // every area of the shop, for the built count
    std::int32_t openPrice = 0;         // paid from the wallet of the shop before it
    engine::Text* builtText = nullptr;
    engine::GameObject* goBtn = nullptr;    // travel there (an open shop, not this one)
    engine::GameObject* openBtn = nullptr;  // open it for its price (the next shop)
    engine::Text* openPriceText = nullptr;
    engine::GameObject* hereText = nullptr;    // "You are here"
    engine::GameObject* lockedText = nullptr;  // the condition, while it is not met
  };
  std::vector<Shop> shops;  // in the order they open, each after its price is paid in the one before
  engine::GameObject* shopsBtn = nullptr;
  engine::GameObject* tipImg = nullptr;  // the red dot while a new shop waits to be opened
  engine::GameObject* shopsPanel = nullptr;
  engine::GameObject* panelBG = nullptr;
  std::string loadingSceneName = "Loading";

  void Start() override;
  void Update() override;

  // How many shops are open (at least 1) and which one the game starts in.
  static int OpenShopCount();
  // Built areas of a shop, read from its saved records.
  static int BuiltCount(const Shop& shop);
  // True when every quest of this shop is claimed.
  static bool IsQuestLineDone();
  // The next shop while it is offered here (this shop's quest line done), else null.
  const Shop* Offered() const;

  void ShopsBtnOnclick();
  void CloseBtnOnclick();
  void GoBtnOnclick(int index);
  void OpenBtnOnclick(int index);

 private:
  int CurrentIndex() const;
  void UpdateButton();
  void UpdateRows();
  void HideShopsPanel();
  void Travel(const std::string& sceneId);
};
