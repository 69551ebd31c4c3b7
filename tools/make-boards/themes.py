"""The board themes: which pictures a scene of each theme draws from, and how its backdrop looks.

Each theme's pool is the set of pictures its boards use for both the hidden items and the clutter;
a board splits the pool so that no clutter ever shows an item's picture. `scene` picks the backdrop
painter in make-boards; `palette` are its colours (top to bottom, roughly: sky or wall, horizon,
ground or floor, furniture or landforms, accent).
"""

THEMES = {
    "kitchen": {
        "scene": "room", "furniture": "kitchen",
        "palette": ["#c9966a", "#b58259", "#9a6a48", "#7a4e34", "#4f8f88"],
        "pool": ["teapot", "cooking", "hot-beverage", "fork-and-knife", "spoon", "kitchen-knife",
                 "chopsticks", "bowl-with-spoon", "shallow-pan-of-food", "salt", "jar", "honey-pot",
                 "bread", "croissant", "baguette-bread", "cheese-wedge", "egg", "red-apple",
                 "green-apple", "lemon", "tomato", "carrot", "garlic", "onion", "potato", "broccoli",
                 "cucumber", "bell-pepper", "pie", "glass-of-milk", "canned-food", "cut-of-meat",
                 "bacon", "pot-of-food", "steaming-bowl", "basket", "bucket", "package"],
    },
    "beach": {
        "scene": "beach",
        "palette": ["#5cb0e0", "#a8dcf2", "#c89e62", "#2a7fb0", "#e9c27a"],
        "pool": ["umbrella-on-ground", "spiral-shell", "crab", "sunglasses", "bikini",
                 "one-piece-swimsuit", "thong-sandal", "coconut", "tropical-drink", "shaved-ice",
                 "ice-cream", "soft-ice-cream", "volleyball", "ring-buoy", "sailboat",
                 "water-pistol", "bucket", "flying-disc", "kite", "shorts",
                 "lotion-bottle", "watermelon", "pineapple", "palm-tree", "cup-with-straw",
                 "camera", "goggles", "bird"],
    },
    "workshop": {
        "scene": "room", "furniture": "workshop",
        "palette": ["#c9b79a", "#b39c7c", "#7a5a3f", "#5d4330", "#c05a3a"],
        "pool": ["hammer", "wrench", "screwdriver", "carpentry-saw", "axe", "nut-and-bolt", "gear",
                 "toolbox", "clamp", "magnet", "ladder", "straight-ruler", "triangular-ruler", "pencil",
                 "pick", "electric-plug", "light-bulb", "battery", "link", "chains", "hook", "brick",
                 "wood", "bucket", "oil-drum", "safety-vest", "rescue-workers-helmet", "paintbrush",
                 "fire-extinguisher", "gloves", "hammer-and-wrench", "safety-pin", "scissors"],
    },
    "garden": {
        "scene": "garden",
        "palette": ["#8cc8ec", "#d8eef9", "#5a9a38", "#3f7a2a", "#c98b5a"],
        "pool": ["sunflower", "tulip", "rose", "hibiscus", "blossom", "cherry-blossom", "seedling",
                 "potted-plant", "herb", "four-leaf-clover", "butterfly", "honeybee", "lady-beetle",
                 "snail", "bug", "ant", "worm", "bucket", "basket", "carrot", "strawberry", "tomato",
                 "mushroom", "bird", "hedgehog", "frog", "bouquet", "hyacinth",
                 "leafy-green", "wilted-flower", "watermelon", "eggplant"],
    },
    "night-sky": {
        "scene": "night",
        "palette": ["#0d1640", "#2a2f7a", "#1b2a3a", "#101c28", "#ffe08a"],
        "pool": ["star", "glowing-star", "comet", "rabbit", "badger", "deer", "rock",
                 "open-book", "evergreen-tree", "mushroom", "snail", "wood", "fallen-leaf",
                 "telescope", "owl", "bat", "sparkles",
                 "cloud",
                 "candle", "black-cat", "cat", "fox", "hedgehog", "mouse",
                 "raccoon", "tent", "hot-beverage", "wolf", "blackbird"],
    },
    "library": {
        "scene": "room", "furniture": "library",
        "palette": ["#6b4a3a", "#5a3d30", "#8d6444", "#4a2f22", "#d9a441"],
        "pool": ["books", "open-book", "closed-book", "blue-book", "green-book", "orange-book",
                 "notebook", "ledger", "scroll", "bookmark", "memo", "pencil", "pen", "fountain-pen",
                 "black-nib", "glasses", "magnifying-glass-tilted-left", "candle",
                 "globe-showing-europe-africa", "hourglass-done", "envelope", "newspaper",
                 "page-with-curl", "card-index", "linked-paperclips", "pushpin", "round-pushpin",
                 "framed-picture", "light-bulb", "owl", "world-map", "spiral-notepad",
                 "graduation-cap", "compass", "notebook-with-decorative-cover", "bookmark-tabs",
                 "feather", "globe-showing-americas", "hourglass-not-done", "telescope", "alarm-clock",
                 "potted-plant", "hot-beverage", "abacus", "straight-ruler", "triangular-ruler", "old-key",
                 "card-file-box", "label"],
    },
    "toy-room": {
        "scene": "room", "furniture": "toys",
        "palette": ["#6fa3c8", "#5d92ba", "#b98a50", "#a85a40", "#d86a8a"],
        "pool": ["teddy-bear", "kite", "yo-yo", "balloon", "puzzle-piece", "game-die", "robot",
                 "soccer-ball", "basketball", "duck", "nesting-dolls", "carousel-horse", "joystick",
                 "video-game", "crayon", "artist-palette", "drum", "trumpet", "guitar", "rocket",
                 "sauropod", "t-rex", "magic-wand", "wrapped-gift", "party-popper", "piata",
                 "racing-car", "locomotive", "bowling", "yarn", "crown", "unicorn", "skateboard",
                 "kick-scooter", "roller-skate", "flying-disc", "teddy-bear",
                 "baseball", "tennis", "volleyball", "american-football", "ping-pong", "badminton", "boomerang", "water-pistol", "bucket", "sled", "bicycle", "sailboat", "tractor", "maracas", "paintbrush", "blue-book", "orange-book", "ribbon", "top-hat", "alarm-clock"],
    },
    "market": {
        "scene": "market",
        "palette": ["#98cce8", "#e0f0f8", "#a07a56", "#7a5236", "#d8403a"],
        "pool": ["shopping-cart", "shopping-bags", "basket", "coin", "money-bag", "dollar-banknote",
                 "receipt", "label", "balance-scale", "red-apple", "banana", "grapes", "watermelon",
                 "pineapple", "peach", "pear", "cherries", "strawberry", "lemon", "tangerine", "melon",
                 "kiwi-fruit", "avocado", "eggplant", "ear-of-corn", "carrot", "potato", "bell-pepper",
                 "hot-pepper", "cheese-wedge", "bread", "blueberries", "coconut", "egg", "mushroom"],
    },
    "forest": {
        "scene": "forest",
        "palette": ["#b8dcc0", "#e4f1df", "#5e8a3a", "#2f5a2a", "#8a5a32"],
        "pool": ["mushroom", "brown-mushroom", "fallen-leaf", "maple-leaf", "leaf-fluttering-in-wind",
                 "chestnut", "fox", "deer", "hedgehog", "owl", "chipmunk", "rabbit", "bear", "badger",
                 "raccoon", "wolf", "boar", "snail", "beetle", "butterfly", "feather", "rock", "wood",
                 "herb", "seedling", "nest-with-eggs", "bird", "tent", "axe", "bow-and-arrow",
                 "camping", "lady-beetle", "four-leaf-clover", "evergreen-tree",
                 "deciduous-tree"],
    },
    "underwater": {
        "scene": "underwater", "floats": True,
        "palette": ["#2fa3c8", "#0b5a85", "#d9c08a", "#0a3d5c", "#ff8a5c"],
        "pool": ["tropical-fish", "fish", "blowfish", "octopus", "squid", "crab", "lobster", "shrimp",
                 "jellyfish", "shark", "dolphin", "whale", "turtle", "seal", "spiral-shell", "coral",
                 "oyster", "anchor", "diving-mask", "money-bag", "gem-stone", "bubbles", "crown",
                 "trident-emblem", "amphora", "old-key", "skull",
                 "coin", "herb", "rock", "bone", "chains", "dagger", "ring"],
    },
    "music-room": {
        "scene": "room", "furniture": "music",
        "palette": ["#5a3f6e", "#46305a", "#9a6a48", "#3a2748", "#f0c05a"],
        "pool": ["guitar", "violin", "trumpet", "saxophone", "drum", "long-drum", "banjo", "accordion",
                 "flute", "maracas", "musical-keyboard", "musical-note", "musical-notes",
                 "musical-score", "microphone", "studio-microphone", "headphone", "radio",
                 "control-knobs", "level-slider", "optical-disk", "dvd", "videocassette",
                 "speaker-high-volume", "postal-horn", "bell", "loudspeaker", "mirror-ball",
                 "megaphone", "performing-arts", "admission-tickets", "film-frames",
                 "trophy", "1st-place-medal", "bouquet", "rose", "candle", "top-hat", "hot-beverage", "potted-plant", "laptop", "electric-plug", "light-bulb", "open-book", "closed-book", "alarm-clock", "framed-picture", "spiral-notepad", "pencil"],
    },
    "picnic": {
        "scene": "park",
        "palette": ["#84c4ea", "#dcf0fa", "#62a040", "#4c8a30", "#d8423a"],
        "pool": ["sandwich", "hamburger", "hot-dog", "pizza", "watermelon", "grapes", "basket",
                 "cup-with-straw", "beverage-box", "cookie", "doughnut", "cupcake", "balloon", "kite",
                 "flying-disc", "soccer-ball", "butterfly", "ant", "sunflower", "tulip",
                 "lady-beetle", "dog", "bicycle", "closed-umbrella", "ice-cream", "french-fries",
                 "cherries", "strawberry", "peach", "banana", "taco", "burrito", "pretzel"],
    },
    "winter": {
        "scene": "winter",
        "palette": ["#bcd6ea", "#eef5fb", "#f4f8fc", "#9fb8cc", "#d8423a"],
        "pool": ["snowflake", "snowman", "gloves", "scarf", "coat", "ice-skate", "skis", "sled",
                 "hot-beverage", "christmas-tree", "wrapped-gift", "bell", "penguin",
                 "polar-bear", "evergreen-tree", "ice", "ice-hockey", "curling-stone",
                 "pine-decoration", "cookie", "deer", "socks",
                 "snowman-without-snow", "cloud-with-snow", "ribbon", "sparkles", "fox", "rabbit", "bird",
                 "boar", "owl", "blackbird"],
    },
    "laboratory": {
        "scene": "room", "furniture": "lab",
        "palette": ["#7f98a8", "#6d8596", "#7c8a96", "#4f5f6c", "#3aa6a0"],
        "pool": ["test-tube", "petri-dish", "microscope", "alembic", "dna", "atom-symbol", "magnet",
                 "microbe", "pill", "syringe", "stethoscope", "thermometer", "goggles", "lab-coat",
                 "light-bulb", "battery", "telescope", "satellite-antenna", "robot", "computer-disk",
                 "laptop", "abacus", "clipboard", "magnifying-glass-tilted-right", "fire-extinguisher",
                 "gear", "hourglass-not-done", "straight-ruler", "adhesive-bandage", "x-ray",
                 "balance-scale", "rock",
                 "globe-showing-americas", "ringed-planet", "satellite", "rocket", "nut-and-bolt", "electric-plug", "stopwatch", "alarm-clock", "desktop-computer", "keyboard", "floppy-disk", "gem-stone", "seedling", "skull", "bone", "memo", "notebook", "scissors", "potted-plant", "calendar"],
    },
    "office": {
        "scene": "room", "furniture": "office",
        "palette": ["#aaa092", "#978d7f", "#7a7f86", "#5d6670", "#3f7fbf"],
        "pool": ["desktop-computer", "laptop", "computer-mouse", "keyboard", "printer", "fax-machine",
                 "telephone", "mobile-phone", "clipboard", "file-folder", "open-file-folder",
                 "card-file-box", "file-cabinet", "linked-paperclips", "pushpin", "scissors", "memo",
                 "calendar", "spiral-calendar", "tear-off-calendar", "briefcase", "chart-increasing",
                 "bar-chart", "pencil", "pen", "envelope", "inbox-tray", "outbox-tray", "package",
                 "hot-beverage", "potted-plant", "wastebasket", "straight-ruler", "floppy-disk",
                 "alarm-clock", "name-badge",
                 "books", "spiral-notepad", "newspaper", "page-with-curl", "receipt", "label", "card-index", "bookmark-tabs", "framed-picture", "globe-showing-europe-africa", "light-bulb", "battery", "stopwatch", "dollar-banknote", "coin", "key", "locked", "glasses", "headphone", "camera", "closed-umbrella", "round-pushpin", "triangular-ruler", "abacus", "optical-disk", "trophy", "electric-plug"],
    },
    "farm": {
        "scene": "farm",
        "palette": ["#94cbea", "#e2f2fa", "#78a444", "#a86a2a", "#a8302a"],
        "pool": ["cow", "pig", "chicken", "rooster", "ewe", "goat", "horse", "duck", "tractor",
                 "ear-of-corn", "sheaf-of-rice", "egg", "basket", "bucket", "carrot", "potato",
                 "dog", "cat", "rabbit", "mouse", "sunflower", "glass-of-milk",
                 "seedling", "red-apple", "honey-pot", "honeybee", "hatching-chick", "baby-chick",
                 "turkey", "ox", "donkey", "pear", "tomato", "bird"],
    },
    "desert": {
        "scene": "desert",
        "palette": ["#f0b868", "#f6d49a", "#c88a48", "#a8642e", "#4f9a4a"],
        "pool": ["cactus", "camel", "two-hump-camel", "scorpion", "snake", "lizard", "rock", "skull",
                 "amphora", "oil-drum", "compass", "hourglass-done", "gem-stone", "coin", "dagger",
                 "beetle", "palm-tree", "feather", "bone", "tent",
                 "world-map", "scroll", "old-key", "money-bag", "crown",
                 "sunglasses", "bird", "coconut"],
    },
    "circus": {
        "scene": "circus",
        "palette": ["#2b1f4a", "#5a2f6e", "#c8423a", "#f2c14a", "#f6e6c0"],
        "pool": ["carousel-horse", "balloon", "ribbon", "red-paper-lantern",
                 "popcorn", "ticket", "admission-tickets", "performing-arts", "lion", "elephant",
                 "monkey", "seal", "unicorn", "lollipop", "candy", "top-hat", "magic-wand", "drum",
                 "trumpet", "party-popper", "bullseye", "crown", "star", "soft-ice-cream",
                 "ring", "tiger", "horse", "dog", "bear", "parrot", "sparkles"],
    },
    "harbour": {
        "scene": "harbour",
        "palette": ["#f0b27a", "#fde3c2", "#8a6a4a", "#2f6f96", "#c0392b"],
        "pool": ["pirate-flag", "anchor", "ship", "sailboat", "compass", "world-map", "money-bag",
                 "coin", "gem-stone", "crown", "key", "old-key", "crossed-swords", "dagger",
                 "skull-and-crossbones", "parrot", "scroll", "telescope", "ring-buoy", "oil-drum",
                 "hook", "knot", "candle", "chains", "crab", "fish", "locked", "fishing-pole",
                 "bottle-with-popping-cork", "passenger-ship", "motor-boat", "canoe", "seal", "bird",
                 "package", "bucket"],
    },
    "haunted": {
        "scene": "room", "furniture": "haunted",
        "palette": ["#2e2a3f", "#3d3654", "#4a3a34", "#231f2e", "#f28a2a"],
        "pool": ["jack-o-lantern", "ghost", "bat", "spider", "spider-web", "skull", "candle",
                 "crystal-ball", "magic-wand", "black-cat", "owl", "broom", "coffin",
                 "headstone", "candy", "lollipop", "mushroom", "alembic", "key", "old-key", "chains",
                 "wilted-flower", "blackbird", "mouse", "rat", "pot-of-food", "funeral-urn",
                 "mirror", "hourglass-done", "scroll", "bone"],
    },
    "sports": {
        "scene": "park", "variant": "field",
        "palette": ["#93cdef", "#e6f4fb", "#5aa844", "#3d7f30", "#f2f2f2"],
        "pool": ["soccer-ball", "basketball", "baseball", "softball", "tennis", "volleyball",
                 "american-football", "rugby-football", "ping-pong", "badminton", "bowling",
                 "cricket-game", "field-hockey", "ice-hockey", "boxing-glove", "goal-net", "trophy",
                 "sports-medal", "1st-place-medal", "running-shoe", "stopwatch", "flying-disc",
                 "skateboard", "roller-skate", "bicycle", "bullseye", "t-shirt", "shorts", "socks",
                 "lacrosse", "curling-stone", "megaphone", "billed-cap", "bird"],
    },
    "bakery": {
        "scene": "room", "furniture": "bakery",
        "palette": ["#c98a7a", "#b8786a", "#9a6040", "#6a3e26", "#d8607a"],
        "pool": ["croissant", "baguette-bread", "bread", "bagel", "pretzel", "pancakes", "waffle",
                 "cookie", "doughnut", "cupcake", "birthday-cake", "shortcake", "pie", "custard",
                 "chocolate-bar", "candy", "lollipop", "hot-beverage", "teapot", "bubble-tea",
                 "glass-of-milk", "honey-pot", "egg", "cheese-wedge", "strawberry", "cherries",
                 "ice-cream", "moon-cake", "fortune-cookie", "dango", "flatbread", "chestnut",
                 "peanuts", "coconut", "basket", "bucket", "package", "spoon", "kitchen-knife"],
    },
    "wardrobe": {
        "scene": "room", "furniture": "wardrobe",
        "palette": ["#a8809c", "#946c88", "#9a7050", "#74503c", "#5a3a6a"],
        "pool": ["t-shirt", "jeans", "dress", "coat", "scarf", "gloves", "socks", "necktie", "kimono",
                 "sari", "bikini", "shorts", "briefs", "high-heeled-shoe", "flat-shoe",
                 "running-shoe", "hiking-boot", "ballet-shoes", "top-hat", "billed-cap",
                 "graduation-cap", "crown", "clutch-bag", "purse", "backpack", "ring", "gem-stone",
                 "lipstick", "glasses", "sunglasses", "closed-umbrella", "watch", "handbag",
                 "womans-hat", "lab-coat", "safety-vest", "nail-polish", "one-piece-swimsuit",
                 "thong-sandal", "mirror", "ribbon", "safety-pin", "lotion-bottle", "ice-skate"],
    },
}

# Extra pictures the game's screens use beside the boards.
EXTRA = []

# Pictures that may hang in the air (sky zones); scenes with "floats" let anything drift (water).
FLYERS = {
    "butterfly", "honeybee", "bird", "bat", "owl", "kite", "balloon", "cloud", "star", "glowing-star",
    "comet", "sparkles",
    "crescent-moon", "full-moon", "first-quarter-moon", "last-quarter-moon", "new-moon",
    "waxing-crescent-moon", "waning-gibbous-moon", "snowflake",
    "ghost", "blackbird", "dove", "eagle", "parrot", "fly", "mosquito", "ladybug", "lady-beetle",
    "cloud-with-snow", "sun", "flying-disc", "musical-note", "musical-notes",
    "bubbles", "maple-leaf",
    "leaf-fluttering-in-wind", "cherry-blossom",
}

# Pictures that can hang from a rail, a hook or an awning's edge.
HANGERS = {"t-shirt", "jeans", "dress", "coat", "scarf", "necktie", "kimono", "sari", "lab-coat", "safety-vest",
           "handbag", "purse", "clutch-bag", "backpack", "closed-umbrella", "shorts", "bikini", "briefs", "socks",
           "gloves", "watch", "billed-cap", "womans-hat", "top-hat", "banana", "grapes", "hot-pepper", "garlic",
           "onion", "cherries", "shopping-bags", "basket", "label", "bell", "red-paper-lantern", "ribbon",
           "one-piece-swimsuit", "ring-buoy", "bucket", "headphone", "guitar", "violin"}

# What hangs where: a zone that names one of these sets holds only its pictures.
HANG = {
    # On hangers or hooks of a wardrobe's rail: clothes, bags by their straps, an umbrella by its handle.
    "clothes": {"t-shirt", "jeans", "dress", "coat", "scarf", "necktie", "kimono", "sari", "lab-coat",
                "safety-vest", "shorts", "bikini", "one-piece-swimsuit", "handbag", "purse", "backpack",
                "closed-umbrella", "briefs"},
    # From a market stall's awning.
    "awning": {"banana", "grapes", "hot-pepper", "garlic", "onion", "cherries", "shopping-bags", "basket",
               "label", "red-paper-lantern"},
    # On a workshop's pegboard: hand tools and what hangs by a loop.
    "tools": {"hammer", "wrench", "screwdriver", "carpentry-saw", "axe", "clamp", "magnet", "straight-ruler",
              "triangular-ruler", "pick", "electric-plug", "link", "chains", "hook", "paintbrush",
              "gloves", "safety-vest", "rescue-workers-helmet", "hammer-and-wrench", "scissors", "pencil",
              "safety-pin"},
    # Pinned to an office's board: flat papers and pins.
    "pinboard": {"memo", "calendar", "spiral-calendar", "tear-off-calendar", "chart-increasing", "bar-chart",
                 "envelope", "page-with-curl", "newspaper", "receipt", "label", "card-index", "pushpin",
                 "round-pushpin", "name-badge", "framed-picture", "bookmark-tabs", "dollar-banknote",
                 "spiral-notepad", "linked-paperclips"},
    # On a lab's hooks.
    "lab": {"lab-coat", "goggles", "stethoscope", "clipboard", "magnet", "straight-ruler", "scissors",
            "calendar", "memo", "thermometer"},
    # On a toy room's pegs: what has a string or a strap.
    "toys": {"kite", "yo-yo", "balloon", "drum", "guitar", "trumpet", "crown", "magic-wand", "ribbon",
             "skateboard", "top-hat", "bucket", "maracas", "badminton"},
    # In a tree's leaves: what lives, nests or grows there.
    "canopy": {"bird", "owl", "blackbird", "bat", "parrot", "nest-with-eggs", "chipmunk", "monkey", "butterfly",
               "honeybee", "lady-beetle", "red-apple", "green-apple", "pear", "peach", "cherries", "chestnut",
               "coconut", "blossom", "cherry-blossom", "maple-leaf", "leaf-fluttering-in-wind", "beetle"},
    # On a circus's bunting line and the big top's rim: what is tied on by a string or a loop.
    "bunting": {"balloon", "star", "ribbon", "red-paper-lantern", "performing-arts"},
    # Round the big top's rim: its decorations, a mask or a drum on a loop, and what a line holds.
    "big-top": {"balloon", "star", "ribbon", "red-paper-lantern", "performing-arts", "drum"},
    # In a fir's snowy boughs: birds, and on a festive board the ornaments tied on.
    "fir": {"bird", "owl", "blackbird", "bell", "ribbon"},
    # From a ship's yards and rigging, and a quay's crane: flags, rope, buoys, what a hook holds.
    "rigging": {"pirate-flag", "ring-buoy", "knot", "chains", "hook", "bucket", "parrot"},
    # Caught in a goal's net.
    "net": {"soccer-ball", "volleyball", "basketball", "rugby-football", "american-football"},
    # On the hooks under a kitchen's or a bakery's wall shelf.
    "kitchen": {"spoon", "kitchen-knife", "fork-and-knife", "garlic", "onion", "hot-beverage", "basket"},
    "bakery": {"pretzel", "bagel", "hot-beverage", "basket", "spoon", "kitchen-knife"},
    # On a music room's wall hooks: instruments by their necks or straps, headphones, a horn.
    "instruments": {"guitar", "violin", "banjo", "headphone", "trumpet", "saxophone", "postal-horn", "drum",
                    "long-drum", "accordion", "flute", "maracas", "bell", "megaphone", "microphone",
                    "framed-picture"},
}

# What sits or stands on a ledge out of the way: a fence's top, a barn's hay loft, a mesa far off.
SIT = {
    "perch": {"bird", "blackbird", "owl", "parrot", "cat", "rooster", "chicken", "baby-chick", "hatching-chick",
              "snail", "lady-beetle", "butterfly", "honeybee", "potted-plant", "egg", "basket", "bucket",
              "pumpkin", "duck", "frog"},
    # The top of a wardrobe: what is put away up there.
    "put-away": {"top-hat", "billed-cap", "graduation-cap", "womans-hat", "handbag", "purse", "clutch-bag",
                 "backpack", "closed-umbrella", "hiking-boot", "crown"},
    # A barn's hay loft: who sleeps or nests in the hay, and what is stored up there.
    "loft": {"cat", "mouse", "owl", "bird", "chicken", "rooster", "hatching-chick", "baby-chick", "egg", "basket",
             "bucket", "sheaf-of-rice", "rabbit"},
    # Rooftops and a tower's gallery at night: who climbs or roosts there, and a stargazer's things.
    "roof": {"cat", "black-cat", "owl", "blackbird", "bat", "raccoon", "telescope", "candle", "hot-beverage"},
    # A wreck's decks and a reef's ledges: what crawls or lies there.
    "wreck": {"crab", "lobster", "octopus", "shrimp", "spiral-shell", "oyster", "coral", "anchor", "chains",
              "amphora", "money-bag", "coin", "gem-stone", "crown", "old-key", "skull", "bone", "dagger",
              "ring", "trident-emblem", "diving-mask", "turtle"},
    # A ship's crow's nest, a lighthouse's gallery: a lookout's things, and birds that land there.
    "gallery": {"parrot", "bird", "telescope", "compass", "candle", "ring-buoy", "pirate-flag"},
    # A warehouse's loading floors over the quay: cargo and a docker's gear.
    "quay": {"oil-drum", "package", "bucket", "money-bag", "chains", "knot", "ring-buoy", "fishing-pole", "anchor",
             "bottle-with-popping-cork", "bird"},
    # A stadium's stands: what fans leave on the rows.
    "stands": {"billed-cap", "megaphone", "t-shirt", "shorts", "socks", "running-shoe", "soccer-ball",
               "basketball", "volleyball", "baseball", "softball", "tennis", "rugby-football", "american-football",
               "stopwatch", "trophy", "sports-medal", "1st-place-medal", "boxing-glove", "bird"},
    "mesa": {"cactus", "camel", "two-hump-camel", "lizard", "snake", "scorpion", "rock", "skull", "bone",
             "tent", "palm-tree", "beetle"},
}

# What may lie on a room's floor, by the room's furniture (rooms not named here take anything):
# what stands on its own or was dropped, not a telephone or a microscope.
FLOOR = {
    "office": {"wastebasket", "package", "briefcase", "potted-plant", "closed-umbrella", "file-cabinet",
               "card-file-box", "inbox-tray", "outbox-tray", "newspaper", "page-with-curl", "envelope", "memo",
               "pen", "pencil", "linked-paperclips", "receipt", "dollar-banknote", "coin", "pushpin",
               "books", "spiral-notepad"},
    "lab": {"fire-extinguisher", "robot", "telescope", "satellite-antenna", "rock", "potted-plant", "gear",
            "nut-and-bolt", "battery", "electric-plug", "clipboard", "memo", "notebook", "lab-coat",
            "magnet", "straight-ruler", "floppy-disk", "computer-disk"},
    "music": {"drum", "long-drum", "guitar", "banjo", "speaker-high-volume", "loudspeaker", "musical-score",
              "accordion", "radio", "studio-microphone", "headphone", "optical-disk", "dvd", "videocassette",
              "potted-plant", "admission-tickets", "ticket", "electric-plug", "maracas", "open-book",
              "closed-book", "spiral-notepad", "bouquet", "rose"},
    "wardrobe": {"high-heeled-shoe", "flat-shoe", "running-shoe", "hiking-boot", "ballet-shoes", "backpack",
                 "handbag", "clutch-bag", "purse", "socks", "closed-umbrella", "t-shirt", "jeans", "scarf",
                 "gloves", "shorts", "thong-sandal", "ice-skate"},
    # Food is on the counter and the shelves: a kitchen's or a bakery's floor holds what stands
    # there, a basket, a bucket, a delivery's box, or nothing.
    "kitchen": {"basket", "bucket", "package"},
    "bakery": {"basket", "bucket", "package"},
}

# A kitchen's and a bakery's counter, shelves and sill hold all of the room but the bucket and the
# box, which stand on the floor.
for _room in ("kitchen", "bakery"):
    SIT[_room] = set(THEMES[_room]["pool"]) - {"bucket", "package"}

# What is only ever seen in the sky or strung up: never lying on the ground or standing on a ledge.
ALOFT = {"star", "glowing-star", "comet", "sparkles", "cloud", "cloud-with-snow", "snowflake", "sun", "crescent-moon",
         "full-moon", "first-quarter-moon", "last-quarter-moon", "new-moon", "waxing-crescent-moon",
         "waning-gibbous-moon", "red-paper-lantern"}

# What is tied on, strung up or perches, never lying on open ground outdoors (a bow in the sawdust,
# an owl or a new-year bamboo in the snow look dropped).
OFF_GROUND = {"ribbon", "red-paper-lantern", "balloon", "owl", "pine-decoration", "bell"}

# Small creatures, drawn at this share of the size other things get (a bee beside a hen).
SMALL_CREATURES = {"honeybee": 0.45, "ant": 0.4, "lady-beetle": 0.45, "bug": 0.45, "worm": 0.5, "beetle": 0.5,
                   "snail": 0.55, "butterfly": 0.65, "scorpion": 0.6}


def size_class(pic):
    """The share of the usual size a picture is drawn at: small creatures are small."""
    return SMALL_CREATURES.get(pic, 1.0)


# Boats: on water, never on a pier or the sand.
BOATS = {"ship", "sailboat", "canoe", "motor-boat", "passenger-ship", "speedboat", "ferry"}

# Pictures that swim or drift in water scenes; everything else there lies on the bottom.
SWIMMERS = {"tropical-fish", "fish", "blowfish", "octopus", "squid", "jellyfish", "shark", "dolphin", "whale",
            "turtle", "seal", "shrimp", "bubbles", "spouting-whale"}

# Pictures that may lie on open water (a harbour's or a beach's sea).
FLOATERS = {"ship", "sailboat", "canoe", "motor-boat", "passenger-ship", "ring-buoy", "seal",
            "duck", "swan", "speedboat", "ferry", "spouting-whale", "dolphin"}

# Swimmers that never lie on the seabed: in water scenes they only swim.
OPEN_WATER = {"tropical-fish", "fish", "blowfish", "jellyfish", "shark", "dolphin", "whale", "seal", "squid",
              "bubbles", "spouting-whale"}

# Pictures a player could take for one another (same shape, or only the colour differs). A board
# never hides one of a group while another of it lies around as clutter, nor hides two of a group.
LOOKALIKES = [
    {"file-folder", "open-file-folder"}, {"calendar", "spiral-calendar", "tear-off-calendar"},
    {"books", "closed-book", "blue-book", "green-book", "orange-book", "notebook", "ledger",
     "notebook-with-decorative-cover"},
    {"magnifying-glass-tilted-left", "magnifying-glass-tilted-right"}, {"pushpin", "round-pushpin"},
    {"crescent-moon", "waxing-crescent-moon", "first-quarter-moon", "last-quarter-moon",
     "waning-gibbous-moon", "full-moon", "new-moon"},
    {"star", "glowing-star"}, {"mushroom", "brown-mushroom"},
    {"fallen-leaf", "maple-leaf", "leaf-fluttering-in-wind"}, {"camel", "two-hump-camel"},
    {"baby-chick", "hatching-chick"}, {"chicken", "rooster", "turkey"},
    {"soft-ice-cream", "ice-cream", "shaved-ice"}, {"spouting-whale", "whale"}, {"ship", "passenger-ship"},
    {"key", "old-key"}, {"globe-showing-europe-africa", "globe-showing-americas"}, {"snowman", "snowman-without-snow"}, {"evergreen-tree", "christmas-tree"},
    {"cloud", "cloud-with-snow"}, {"hourglass-done", "hourglass-not-done"},
    {"musical-note", "musical-notes"}, {"optical-disk", "dvd"}, {"speaker-high-volume", "loudspeaker"},
    {"admission-tickets", "ticket"}, {"1st-place-medal", "sports-medal"}, {"softball", "baseball"},
    {"chart-increasing", "bar-chart"}, {"inbox-tray", "outbox-tray"}, {"pen", "fountain-pen", "black-nib"},
    {"glasses", "sunglasses"}, {"t-shirt", "running-shirt"}, {"cow", "ox", "water-buffalo"},
    {"horse", "donkey"}, {"cupcake", "birthday-cake", "shortcake"}, {"bread", "baguette-bread"},
    {"motor-boat", "speedboat"}, {"bus", "oncoming-bus"},
]


# Kinds of thing a player counts as one though their pictures differ: no kind shows many more
# times than the others (eight bags on a wardrobe's rail are a heap of bags, whichever bags).
KINDS = [
    {"handbag", "purse", "clutch-bag", "backpack", "shopping-bags"},
    {"high-heeled-shoe", "flat-shoe", "running-shoe", "hiking-boot", "ballet-shoes", "thong-sandal"},
    {"top-hat", "billed-cap", "graduation-cap", "womans-hat"},
]


def kind_of(pic):
    """The name of the kind of thing pic is: pictures that look alike are one kind too."""
    out = lookalikes(pic)
    for group in KINDS:
        if pic in group:
            out |= group
    return min(out)


def lookalikes(pic):
    """The pictures that could pass for pic (pic included)."""
    out = {pic}
    for group in LOOKALIKES:
        if pic in group:
            out |= group
    return out
