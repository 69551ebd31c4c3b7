// Reads the game's three files with .NET's own BinaryFormatter and prints what it finds, then writes
// a record of its own for the game to read:  mono check.exe DATA_DIR
using System;
using System.Collections.Generic;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;

public static class Check {
    static object Read(string path) {
        using (var f = File.OpenRead(path)) return new BinaryFormatter().Deserialize(f);
    }

    public static int Main(string[] args) {
        string dir = args[0];
        var record = (PlayerData)Read(Path.Combine(dir, "PlayerData.txt"));
        foreach (FieldInfo fi in typeof(PlayerData).GetFields())
            Console.WriteLine("record " + fi.Name + " = " + fi.GetValue(record));

        var order = (Dictionary<double, double>)Read(Path.Combine(dir, "LevelConfig.txt"));
        Console.WriteLine("order count = " + order.Count);
        foreach (var kv in order) Console.WriteLine("order " + kv.Key + " -> " + kv.Value);

        string tips = Path.Combine(dir, "TipsLevel.txt");
        if (File.Exists(tips)) {
            var list = (List<double>)Read(tips);
            Console.WriteLine("tips count = " + list.Count);
        }

        // A record written by .NET for the game to load.
        var mine = new PlayerData { TipsNum = 31, UserName = "dotnet ñ 名前", curLanguage = 9, musicVolum = 0.75f,
                                    GrandPrizeEndTime = 1767225600, isVip = true, version = "1.0.0" };
        using (var f = File.Create(Path.Combine(dir, "dotnet-PlayerData.txt"))) new BinaryFormatter().Serialize(f, mine);
        var order2 = new Dictionary<double, double> { { 1, 56 }, { 2, 3 }, { 3, 10 } };
        using (var f = File.Create(Path.Combine(dir, "dotnet-LevelConfig.txt"))) new BinaryFormatter().Serialize(f, order2);
        var list2 = new List<double> { 4, 5.5 };
        using (var f = File.Create(Path.Combine(dir, "dotnet-TipsLevel.txt"))) new BinaryFormatter().Serialize(f, list2);
        return 0;
    }
}
