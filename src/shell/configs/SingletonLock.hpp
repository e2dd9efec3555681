#pragma once
// Token that keeps a singleton's constructor to the singleton itself: only Owner can make
// one, so only Owner's static instance() can construct Owner.
//
//   class MapRoomManager {
//    public:
//     explicit MapRoomManager(SingletonLock<MapRoomManager>);
//     static MapRoomManager& instance() {
//       return GameContext::current().service<MapRoomManager>(
//           [] { return std::make_unique<MapRoomManager>(SingletonLock<MapRoomManager>{}); });
//     }
//   };
namespace qf {

template <class Owner>
class SingletonLock {
  friend Owner;
  SingletonLock() = default;
};

}  // namespace qf
