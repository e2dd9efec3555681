#include "ai/ATTACK.hpp"
#include "ai/DROPZONE.hpp"

namespace qf {

void ATTACK::ResetBucket() {
  BucketState& b = bucket();
  b.flingerBucket = HolderSet{};
  b.flingCount = 0;
  b.flungSpace = SecNum();
  b.dropZone.reset();
}

std::int64_t ATTACK::FlingerCapacity() { return 0; }

std::int64_t ATTACK::BucketEntrySpace(const std::string&, std::int64_t) { return 0; }

bool ATTACK::BucketAdd(const std::string&) { return false; }

bool ATTACK::BucketRemove(const std::string&) { return false; }

void ATTACK::BucketUpdate() {}

void ATTACK::BucketEmptyCreatures() { BucketUpdate(); }

void ATTACK::DropZone(int size, int kind) {
  if (_dropZone())
    _dropZone()->Update(size, kind);
  else
    _dropZone() = std::make_shared<DROPZONE>(size, kind);
}

void ATTACK::RemoveDropZone() { _dropZone().reset(); }

void ATTACK::Spawn(const Point&, int) {}

}  // namespace qf
