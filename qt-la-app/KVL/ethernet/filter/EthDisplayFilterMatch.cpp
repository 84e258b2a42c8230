// Evaluation of a compiled display filter against one frame.
#include "ethernet/filter/EthDisplayFilterExpr.h"
#include "ethernet/filter/EthFilterFields.h"
#include "ethernet/filter/EthFilterFrame.h"

namespace {

bool Ipv4InPrefix(uint64_t address, uint64_t literal, int32_t prefix) {
  if (prefix <= 0) return true;
  const uint32_t mask = prefix >= 32 ? 0xFFFFFFFFu : ~(0xFFFFFFFFu >> prefix);
  return (uint32_t(address) & mask) == (uint32_t(literal) & mask);
}

bool Ipv6InPrefix(const uint8_t* address, const QByteArray& literal, int32_t prefix) {
  if (prefix <= 0) return true;
  if (literal.size() != 16) return false;
  const auto* l = reinterpret_cast<const uint8_t*>(literal.constData());
  int bits = prefix;
  int i = 0;
  for (; bits >= 8; bits -= 8, ++i)
    if (address[i] != l[i]) return false;
  if (bits == 0) return true;
  const uint8_t mask = uint8_t(0xFF << (8 - bits));
  return (address[i] & mask) == (l[i] & mask);
}

bool Relation(uint64_t value, int32_t op, uint64_t literal) {
  switch (op) {
    case EthFilterNode::Lt:
      return value < literal;
    case EthFilterNode::Le:
      return value <= literal;
    case EthFilterNode::Gt:
      return value > literal;
    case EthFilterNode::Ge:
      return value >= literal;
    default:
      return value == literal;
  }
}

// ==, != and `in` share "does some value match some literal".
template <typename MatchOne>
bool CompareSet(const EthFilterNode& node, int count, MatchOne match) {
  bool any = false;
  for (int i = 0; i < count && !any; ++i) {
    if (node.op == EthFilterNode::In) {
      for (int k = 0; k < node.set_values.size() && !any; ++k)
        any = match(i, node.set_values[k], node.set_bytes[k], node.set_prefixes[k]);
    } else {
      any = match(i, node.value, node.bytes, node.prefix);
    }
  }
  return node.op == EthFilterNode::Ne ? !any : any;
}

bool CompareNode(const EthFilterNode& node, const EthFilterFrame& frame, const EthFilterLayers& layers) {
  const EthFilterValueType type = EthFilterFieldAt(node.field).type;
  switch (type) {
    case EthFilterValueType::Number:
    case EthFilterValueType::Ipv4: {
      EthFilterValueList values;
      if (!EthFilterFieldValues(node.field, frame, layers, values)) return false;
      if (type == EthFilterValueType::Ipv4) {
        return CompareSet(node, values.size(),
                          [&](int i, uint64_t literal, const QByteArray&, int32_t prefix) {
                            return Ipv4InPrefix(values[i], literal, prefix);
                          });
      }
      if (node.op == EthFilterNode::Eq || node.op == EthFilterNode::Ne || node.op == EthFilterNode::In) {
        return CompareSet(node, values.size(), [&](int i, uint64_t literal, const QByteArray&, int32_t) {
          return values[i] == literal;
        });
      }
      for (uint64_t value : values)
        if (Relation(value, node.op, node.value)) return true;
      return false;
    }
    case EthFilterValueType::Mac: {
      uint64_t addresses[2];
      int count = 0;
      const auto id = EthFilterFieldId(node.field);
      if (id == EthFilterFieldId::EthDst || id == EthFilterFieldId::EthAddr) addresses[count++] = frame.dst;
      if (id == EthFilterFieldId::EthSrc || id == EthFilterFieldId::EthAddr) addresses[count++] = frame.src;
      return CompareSet(node, count, [&](int i, uint64_t literal, const QByteArray&, int32_t) {
        return (addresses[i] & 0xFFFFFFFFFFFFull) == (literal & 0xFFFFFFFFFFFFull);
      });
    }
    case EthFilterValueType::Bytes:
      switch (node.op) {
        case EthFilterNode::Eq:
          return frame.payload == node.bytes;
        case EthFilterNode::Ne:
          return frame.payload != node.bytes;
        case EthFilterNode::Contains:
          return frame.payload.contains(node.bytes);
        default:
          return false;
      }
    case EthFilterValueType::Ipv6: {
      if (!layers.ipv6_present) return false;
      const uint8_t* addresses[2];
      int count = 0;
      const auto id = EthFilterFieldId(node.field);
      if (id == EthFilterFieldId::Ipv6Src || id == EthFilterFieldId::Ipv6Addr)
        addresses[count++] = layers.ipv6_src;
      if (id == EthFilterFieldId::Ipv6Dst || id == EthFilterFieldId::Ipv6Addr)
        addresses[count++] = layers.ipv6_dst;
      return CompareSet(node, count, [&](int i, uint64_t, const QByteArray& literal, int32_t prefix) {
        return Ipv6InPrefix(addresses[i], literal, prefix);
      });
    }
    case EthFilterValueType::Presence:
      break;
  }
  return false;
}

}  // namespace

bool EthDisplayFilterExpr::Matches(const EthFilterFrame& frame) const {
  if (root < 0 || root >= nodes.size()) return true;
  EthFilterLayers layers;
  if (needs_decode) frame.DecodeLayers(layers);
  return Evaluate(root, frame, layers);
}

bool EthDisplayFilterExpr::Evaluate(int index, const EthFilterFrame& frame,
                                    const EthFilterLayers& layers) const {
  const EthFilterNode& node = nodes[index];
  switch (node.kind) {
    case EthFilterNode::Or:
      return Evaluate(node.left, frame, layers) || Evaluate(node.right, frame, layers);
    case EthFilterNode::And:
      return Evaluate(node.left, frame, layers) && Evaluate(node.right, frame, layers);
    case EthFilterNode::Not:
      return !Evaluate(node.left, frame, layers);
    case EthFilterNode::Presence: {
      EthFilterValueList values;
      return EthFilterFieldValues(node.field, frame, layers, values);
    }
    case EthFilterNode::Comparison:
      return CompareNode(node, frame, layers);
    default:
      return false;
  }
}
