/*
 * Describes bonuses as fixed configurations and tells instant from timed ones by double dispatch.
 * A caller that holds only a BonusConfig passes a visitor to Accept, and the concrete class calls
 * the matching Visit method with its own type, so no cast is needed. The lifecycle controller and
 * the view system both visit the same configuration this way.
 */
#pragma once
#include "game/levels/bonuses/BonusType.h"

namespace Game::Scripts::Levels {

class InstantBonusConfig;
class TemporaryBonusConfig;

// A further kind of configuration needs its own method here, which every visitor must then
// implement.
class IBonusConfigVisitor {
public:
    virtual ~IBonusConfigVisitor() = default;
    virtual void VisitInstantBonusConfig(const InstantBonusConfig& config) = 0;
    virtual void VisitTemporaryBonusConfig(const TemporaryBonusConfig& config) = 0;
};

class BonusConfig {
public:
    explicit BonusConfig(Levels::BonusType type) : m_bonusType(type) {}
    virtual ~BonusConfig() = default;
    Levels::BonusType BonusType() const { return m_bonusType; }
    virtual void Accept(IBonusConfigVisitor& visitor) const = 0;

private:
    Levels::BonusType m_bonusType;
};

// Applied once.
class InstantBonusConfig final : public BonusConfig {
public:
    using BonusConfig::BonusConfig;
    void Accept(IBonusConfigVisitor& visitor) const override { visitor.VisitInstantBonusConfig(*this); }
};

// Active for Duration().
class TemporaryBonusConfig final : public BonusConfig {
public:
    TemporaryBonusConfig(Levels::BonusType type, float duration) : BonusConfig(type), m_duration(duration) {}
    float Duration() const { return m_duration; }  // seconds
    void Accept(IBonusConfigVisitor& visitor) const override { visitor.VisitTemporaryBonusConfig(*this); }

private:
    float m_duration;
};

}  // namespace Game::Scripts::Levels
