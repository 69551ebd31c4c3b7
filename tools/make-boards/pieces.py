"""The board pieces every level shares: the ring that pops on a found item, the tick on a found
slot, the slot's card and the strip behind the slots. Sizes are their design sizes at zoom 1."""

RING = """<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
<defs><radialGradient id="glow" cx="128" cy="128" r="128" gradientUnits="userSpaceOnUse">
<stop offset="0.62" stop-color="#fff6c8" stop-opacity="0"/><stop offset="0.8" stop-color="#ffe27a" stop-opacity="0.55"/>
<stop offset="1" stop-color="#ffb43a" stop-opacity="0"/></radialGradient></defs>
<circle cx="128" cy="128" r="126" fill="url(#glow)"/>
<circle cx="128" cy="128" r="104" fill="none" stroke="#ffffff" stroke-width="12"/>
<circle cx="128" cy="128" r="104" fill="none" stroke="#ffc83a" stroke-width="6"/>
</svg>
"""

TICK = """<svg xmlns="http://www.w3.org/2000/svg" width="150" height="150" viewBox="0 0 150 150">
<circle cx="75" cy="75" r="46" fill="#2fb35a" stroke="#ffffff" stroke-width="7"/>
<path d="M52 77l16 16l31-34" fill="none" stroke="#ffffff" stroke-width="12" stroke-linecap="round" stroke-linejoin="round"/>
</svg>
"""

SLOT = """<svg xmlns="http://www.w3.org/2000/svg" width="160" height="160" viewBox="0 0 160 160">
<defs><linearGradient id="card" x1="0" y1="0" x2="0" y2="160" gradientUnits="userSpaceOnUse">
<stop offset="0" stop-color="#fffdf6"/><stop offset="1" stop-color="#f1e4c8"/></linearGradient></defs>
<rect x="6" y="10" width="148" height="146" rx="26" fill="#6b4a2a" opacity="0.35"/>
<rect x="6" y="4" width="148" height="146" rx="26" fill="url(#card)" stroke="#c89a5a" stroke-width="4"/>
</svg>
"""

STRIP = """<svg xmlns="http://www.w3.org/2000/svg" width="1080" height="240" viewBox="0 0 1080 240">
<defs><linearGradient id="wood" x1="0" y1="0" x2="0" y2="240" gradientUnits="userSpaceOnUse">
<stop offset="0" stop-color="#b97a45"/><stop offset="0.5" stop-color="#9a5f34"/><stop offset="1" stop-color="#7a4726"/></linearGradient></defs>
<rect x="0" y="0" width="1080" height="240" rx="36" fill="#4a2a14"/>
<rect x="6" y="6" width="1068" height="228" rx="32" fill="url(#wood)"/>
<path d="M40 60H1040M40 120H1040M40 180H1040" stroke="#6a3e1e" stroke-width="3" opacity="0.35"/>
<rect x="14" y="12" width="1052" height="30" rx="15" fill="#ffffff" opacity="0.12"/>
</svg>
"""

ALL = {"ring": RING, "tick": TICK, "slot": SLOT, "strip": STRIP}
